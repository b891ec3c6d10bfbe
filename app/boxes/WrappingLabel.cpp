// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrappingLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

// Measures and paints its text through a temporary QTextDocument instead of QLabel's own layout.
// The size methods and paintEvent() all fill that document with Lay(), so the measured height fits
// the lines that are drawn. Contents margins are taken off before laying out and added back to the
// sizes.
WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void WrappingLabel::Lay(QTextDocument& document, int width) const
{
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setPlainText(text());
    // Margins wider than the label would give a negative width, which QTextDocument takes as no
    // wrapping at all; hence at least 1.
    document.setTextWidth(std::max(width, 1));
}

int WrappingLabel::heightForWidth(int width) const
{
    QTextDocument document;
    const QMargins margins = contentsMargins();
    Lay(document, width - margins.left() - margins.right());
    return static_cast<int>(std::ceil(document.size().height())) + margins.top() + margins.bottom();
}

QSize WrappingLabel::sizeHint() const
{
    // As wide as the text's longest line: whoever places the label narrows it.
    QTextDocument document;
    Lay(document, QWIDGETSIZE_MAX);
    const QMargins margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(document.idealWidth())) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const
{
    // Ten average characters, however long the longest word, since a word can be broken anywhere.
    const int width = fontMetrics().averageCharWidth() * 10;
    return {width, heightForWidth(width)};
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    QTextDocument document;
    const QRect area = contentsRect();
    Lay(document, area.width());
    QPainter painter(this);
    painter.translate(area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws in the palette's Text colour, so the label's own foreground colour is put
    // there.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = QRectF(0, 0, area.width(), area.height());
    document.documentLayout()->draw(&painter, context);
}

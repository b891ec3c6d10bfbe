// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "BoxText.h"
#include "WrappingLabel.h"

#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

// Qt wraps a long text at about half the screen's width and lets the box
// grow downwards without end; a word wider than the box runs off it. Such a
// text goes into a WrappingLabel in place of Qt's, which breaks it anywhere.
// A box wider than the screen is made as wide as the screen; one taller than
// the screen is made wider instead, as far as the screen allows, so that its
// text and its button stay in view.
void MessageBox::FitOnScreen()
{
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    QLabel* label = findChild<QLabel*>(QLatin1String(BoxTextLabelName));
    if (!label)
        return;
    const QSize around = size() - label->size();
    const int widest = available.width() - frame.width() - around.width();
    const int tallest = available.height() - frame.height() - around.height();
    const bool runsOff = label->minimumSizeHint().width() > label->width();
    if (!runsOff && height() + frame.height() <= available.height() && width() + frame.width() <= available.width())
        return;
    if (runsOff) {
        // Named before it is given its text, which is when a screen reader
        // first asks for it (BoxText.h).
        auto* wrapping = new WrappingLabel(QString(), this);
        wrapping->setObjectName(QLatin1String(BoxTextLabelName));
        wrapping->setText(label->text());
        wrapping->setAlignment(label->alignment());
        wrapping->setContentsMargins(label->contentsMargins());
        wrapping->setSizePolicy(label->sizePolicy());
        wrapping->setBuddy(label->buddy());
        delete layout()->replaceWidget(label, wrapping);
        label->hide();
        label = wrapping;
    }
    int width = std::min(std::max(label->width(), label->sizeHint().width()), widest);
    while (width < widest && label->heightForWidth(width) > tallest)
        width = std::min(widest, width + 40);
    // The layout gives the label no less than this.
    label->setMinimumWidth(width);
    setFixedSize(width + around.width(), std::min(tallest, label->heightForWidth(width)) + around.height());
}

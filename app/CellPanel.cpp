#include "CellPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// What a screen reader says of a cell.
QString Description(const Cell& cell)
{
    const QString text = QString::fromStdString(cell.text);
    if (cell.IsFlagged())
        return QStringLiteral("旗子");
    if (cell.IsCovered())
        return QStringLiteral("未翻開");
    if (cell.IsMineShown())
        return cell.IsStarredMine() ? QStringLiteral("踩到的地雷") : QStringLiteral("地雷");
    return text.isEmpty() ? QStringLiteral("已翻開") : QStringLiteral("已翻開，周圍地雷 %1").arg(text);
}

}  // namespace

CellPanel::CellPanel(QWidget* parent, int tag) : QWidget(parent), tag_(tag)
{
    setAccessibleName(QStringLiteral("第 %1 欄，第 %2 列").arg(ColumnOf(tag) + 1).arg(RowOf(tag) + 1));
    setAccessibleDescription(Description(shown_));
}

QColor CellPanel::ColourOf(Colour colour, const QPalette& palette)
{
    switch (colour) {
    case Colour::clGrayText:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case Colour::clRed:
        return QColor(255, 0, 0);
    case Colour::clBtnFace:
        break;
    }
    return palette.color(QPalette::Active, QPalette::Button);
}

void CellPanel::Show(const Cell& cell)
{
    if (cell.colour == shown_.colour && cell.text == shown_.text)
        return;
    shown_ = cell;
    setAccessibleDescription(Description(shown_));
    update();
}

void CellPanel::paintEvent(QPaintEvent*)
{
    // Rectangles, not lines, so that the bevel scales with the cell on any screen.
    QPainter painter(this);
    const QRect outer = rect();
    const int w = outer.width();
    const int h = outer.height();
    painter.fillRect(outer.adjusted(1, 1, -1, -1), ColourOf(shown_.colour, palette()));
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(0, 0, w, 1, highlight);
    painter.fillRect(0, 0, 1, h, highlight);
    painter.fillRect(0, h - 1, w, 1, shadow);
    painter.fillRect(w - 1, 0, 1, h, shadow);
    if (!shown_.text.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(outer, Qt::AlignCenter, QString::fromStdString(shown_.text));
    }
}

void CellPanel::mousePressEvent(QMouseEvent* event)
{
    leftPressed_ = event->button() == Qt::LeftButton;
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void CellPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = leftPressed_ && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click)
        emit clicked();
}

// The second press of a double click is a press only: no click follows it.
void CellPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    leftPressed_ = false;
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
}

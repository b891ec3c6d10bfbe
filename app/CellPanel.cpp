// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellPanel.h"

#include "CellAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

double Luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// A cell before the first New Game.
QString NotInAGame()
{
    return QStringLiteral("尚未開始遊戲");
}

QAccessibleInterface* CellAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("CellPanel") && object && object->isWidgetType())
        return new CellAccessible(static_cast<CellPanel*>(object));
    return nullptr;
}

}  // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first) + 0.05;
    const double b = Luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

CellPanel::CellPanel(QWidget* parent, int tag) : QWidget(parent), tag_(tag)
{
    static const bool accessible = (QAccessible::installFactory(CellAccessibleFactory), true);
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("第 %1 欄，第 %2 列").arg(ColumnOf(tag) + 1).arg(RowOf(tag) + 1));
    setAccessibleDescription(NotInAGame());
}

QString CellPanel::Describe(const Game& game, int index)
{
    // Only New Game covers cells, so a covered cell is in a game even while
    // New Game has yet to count its mines.
    const Cell& cell = game.Cells[index];
    if (cell.IsFlagged())
        return QStringLiteral("旗子");
    if (cell.IsCovered())
        return QStringLiteral("未翻開");
    if (game.MineCount == 0)
        return NotInAGame();
    if (cell.IsMineShown())
        return index == game.HitMine ? QStringLiteral("踩到的地雷") : QStringLiteral("地雷");
    return cell.text.empty() ? QStringLiteral("已翻開")
                             : QStringLiteral("已翻開，周圍地雷 %1").arg(QString::fromStdString(cell.text));
}

QColor CellPanel::ColourOf(Colour colour, const QPalette& palette)
{
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    switch (colour) {
    case Colour::clGrayText:
        break;
    case Colour::clRed:
        return QColor(255, 0, 0);
    case Colour::clBtnFace:
        return face;
    }
    // The desktop's grey-text colour, darkened on a light face (lightened on
    // a dark one) until covered cells stand apart from uncovered ones. Every
    // cell paints with the same palette: the last answer is kept.
    const QColor desktopGrey = palette.color(QPalette::Disabled, QPalette::WindowText);
    static QColor lastGrey, lastFace, lastCovered;
    if (desktopGrey == lastGrey && face == lastFace)
        return lastCovered;
    QColor grey = desktopGrey;
    const bool darker = Luminance(face) > 0.18;
    while (ContrastRatio(grey, face) < 3.0) {
        const int step = darker ? -1 : 1;
        grey.setRgb(std::clamp(grey.red() + step, 0, 255), std::clamp(grey.green() + step, 0, 255),
                    std::clamp(grey.blue() + step, 0, 255));
        if (grey == QColor(Qt::black) || grey == QColor(Qt::white))
            break;
    }
    lastGrey = desktopGrey;
    lastFace = face;
    lastCovered = grey;
    return grey;
}

QColor CellPanel::TextColourOn(const QColor& face, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    if (ContrastRatio(text, face) >= 4.5)
        return text;
    return ContrastRatio(Qt::black, face) >= ContrastRatio(Qt::white, face) ? QColor(Qt::black) : QColor(Qt::white);
}

void CellPanel::Show(const Cell& cell, const QString& description)
{
    if (description != accessibleDescription())
        setAccessibleDescription(description);  // tells a screen reader
    if (cell.colour == shown_.colour && cell.text == shown_.text)
        return;
    shown_ = cell;
    update();
}

void CellPanel::Activate()
{
    emit clicked();
}

void CellPanel::ToggleFlag()
{
    emit pressed(Qt::RightButton, Qt::NoModifier, rect().center());
}

void CellPanel::paintEvent(QPaintEvent*)
{
    // Rectangles, not lines, so that the bevel and the ring scale with the
    // cell on any screen.
    QPainter painter(this);
    const QRect outer = rect();
    const int w = outer.width();
    const int h = outer.height();
    const QColor face = ColourOf(shown_.colour, palette());
    painter.fillRect(outer.adjusted(1, 1, -1, -1), face);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(0, 0, w, 1, highlight);
    painter.fillRect(0, 0, 1, h, highlight);
    painter.fillRect(0, h - 1, w, 1, shadow);
    painter.fillRect(w - 1, 0, 1, h, shadow);
    if (hasFocus()) {
        // Black around white: one of the two stands out on any face.
        const auto ring = [&](int inset, const QColor& colour) {
            const QRect r = outer.adjusted(inset, inset, -inset, -inset);
            painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
            painter.fillRect(r.x(), r.bottom(), r.width(), 1, colour);
            painter.fillRect(r.x(), r.y(), 1, r.height(), colour);
            painter.fillRect(r.right(), r.y(), 1, r.height(), colour);
        };
        ring(2, Qt::black);
        ring(3, Qt::white);
    }
    if (!shown_.text.empty()) {
        painter.setPen(TextColourOn(face, palette()));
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

void CellPanel::keyPressEvent(QKeyEvent* event)
{
    const int column = ColumnOf(tag_);
    const int row = RowOf(tag_);
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int last = BoardSide - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        emit focusMoveRequested(CellIndex(std::max(column - 1, 0), row));
        return;
    case Qt::Key_Right:
        emit focusMoveRequested(CellIndex(std::min(column + 1, last), row));
        return;
    case Qt::Key_Up:
        emit focusMoveRequested(CellIndex(column, std::max(row - 1, 0)));
        return;
    case Qt::Key_Down:
        emit focusMoveRequested(CellIndex(column, std::min(row + 1, last)));
        return;
    case Qt::Key_Home:
        emit focusMoveRequested(control ? CellIndex(0, 0) : CellIndex(0, row));
        return;
    case Qt::Key_End:
        emit focusMoveRequested(control ? CellIndex(last, last) : CellIndex(last, row));
        return;
    case Qt::Key_Space:
        // A held key does not repeat a click or a flag.
        if (!event->isAutoRepeat())
            control ? ToggleFlag() : Activate();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            Activate();
        return;
    case Qt::Key_F:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (!event->isAutoRepeat())
                ToggleFlag();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CellPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CellPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// The grid is the window's one stop for Tab and Shift+Tab: leaving it comes
// back round to the cell that had the focus.
bool CellPanel::focusNextPrevChild(bool)
{
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellPanel.h"

#include "CellKeys.h"
#include "FocusMove.h"
#include "TouchPress.h"
#include "app/accessibility/AtSpiEvents.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CellPanel::CellPanel(QWidget* parent, int tag)
    : QWidget(parent), tag_(tag), colours_(CellColoursFor(palette()))
{
    touch_ = new TouchPress(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    connect(touch_, &TouchPress::tapped, this, [this](QPoint at) {
        introduction_.clear();
        emit pressed(Qt::LeftButton, Qt::NoModifier, at);
        emit clicked();
    });
    connect(touch_, &TouchPress::held, this, [this](QPoint at) {
        introduction_.clear();
        emit pressed(Qt::RightButton, Qt::NoModifier, at);
    });
    setAccessibleName(QStringLiteral("第 %1 欄，第 %2 列").arg(ColumnOf(tag) + 1).arg(RowOf(tag) + 1));
}

void CellPanel::Display(const Cell& cell, const QString& description)
{
    if (description != description_) {
        description_ = description;
        // Every cell's change is told: a screen reader speaks that of the
        // cell it is on, and AT-SPI's client library (2.56, Debian 13) keeps
        // each description it has read until it is told of a change.
        SendDescriptionChanged(this, description);
    }
    if (cell.colour == cell_.colour && cell.text == cell_.text)
        return;
    cell_ = cell;
    update();
}

void CellPanel::ShowFocusRing(bool shown)
{
    if (shown == focusRingShown_)
        return;
    focusRingShown_ = shown;
    if (hasFocus())
        update();
}

void CellPanel::FocusIntroduced(const QString& introduction)
{
    introduction_ = introduction;
    if (!hasFocus()) {
        setFocus(Qt::OtherFocusReason);  // the focus change presents the cell
        return;
    }
    // The focus stays: the screen reader's attention comes back from a
    // shortcut's menu item, if it went there, and hears the cell as new.
    QAccessibleEvent focused(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
    Announce(this, SpokenName(accessibleName()) + QStringLiteral("，") + description_);
}

QString CellPanel::SpokenName(const QString& name) const
{
    return introduction_.isEmpty() ? name : introduction_ + QStringLiteral("，") + name;
}

void CellPanel::Activate()
{
    emit clicked();
}

void CellPanel::ToggleFlag()
{
    emit flagRequested();
}

void CellPanel::Run(CellCommand command)
{
    switch (command) {
    case CellCommand::Click:
        Activate();
        return;
    case CellCommand::Flag:
        ToggleFlag();
        return;
    case CellCommand::Status:
        emit statusRequested();
        return;
    case CellCommand::Neighbourhood:
        emit neighbourhoodRequested();
        return;
    }
}

void CellPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        colours_ = CellColoursFor(palette());
    QWidget::changeEvent(event);
}

bool CellPanel::HoldCounting() const
{
    return touch_->Counting();
}

bool CellPanel::event(QEvent* event)
{
    return (touch_ && touch_->Handle(event)) || QWidget::event(event);
}

void CellPanel::paintEvent(QPaintEvent*)
{
    // Rectangles, not lines, so that the bevel and the ring scale with the
    // cell on any screen.
    QPainter painter(this);
    const QRect outer = rect();
    const int w = outer.width();
    const int h = outer.height();
    painter.fillRect(outer.adjusted(1, 1, -1, -1), colours_.Face(cell_.colour));
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(0, 0, w, 1, highlight);
    painter.fillRect(0, 0, 1, h, highlight);
    painter.fillRect(0, h - 1, w, 1, shadow);
    painter.fillRect(w - 1, 0, 1, h, shadow);
    // Black around white: one of the two stands out on any face.
    const auto ring = [&](int inset, const QColor& colour) {
        const QRect r = outer.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
        painter.fillRect(r.x(), r.bottom(), r.width(), 1, colour);
        painter.fillRect(r.x(), r.y(), 1, r.height(), colour);
        painter.fillRect(r.right(), r.y(), 1, r.height(), colour);
    };
    if (hasFocus() && focusRingShown_) {
        ring(2, Qt::black);
        ring(3, Qt::white);
    }
    if (touch_->Counting()) {
        // A finger's hold counting: the same two rings on the bevel.
        ring(0, Qt::black);
        ring(1, Qt::white);
    }
    if (!cell_.text.empty()) {
        painter.setPen(colours_.Text(cell_.colour));
        painter.drawText(outer, Qt::AlignCenter, QString::fromStdString(cell_.text));
    }
}

void CellPanel::mousePressEvent(QMouseEvent* event)
{
    introduction_.clear();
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

namespace {

bool IsModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CellPanel::keyPressEvent(QKeyEvent* event)
{
    // A modifier alone does nothing to the cell, and keeps what a screen
    // reader is yet to hear of it: on Wayland, Qt runs Alt+N's shortcut
    // before it delivers the press of Alt, which then reaches the cell the
    // new game has just focused.
    if (!IsModifier(event->key()))
        introduction_.clear();
    if (const std::optional<int> target = FocusMove(tag_, event->key(), event->modifiers())) {
        emit focusMoveRequested(*target);
        return;
    }
    if (const std::optional<CellCommand> command = CellKeyCommand(event->key(), event->modifiers())) {
        if (!event->isAutoRepeat() || RepeatsWhileHeld(*command))
            Run(*command);
        return;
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
    introduction_.clear();
    QWidget::focusOutEvent(event);
    update();
}

// The grid is the window's one stop for Tab and Shift+Tab: leaving it comes
// back round to the cell that had the focus.
bool CellPanel::focusNextPrevChild(bool)
{
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "TouchPress.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWidget>

namespace {

// The cell a finger is down on: one finger on the board at a time.
TouchPress* current = nullptr;

}  // namespace

// Turns a cell's touch events into `tapped` or `held`, with a single-shot timer deciding between
// them. Handle starts the timer when a finger lands; if it runs out, `held` is emitted, and a lift
// while it still runs gives `tapped`. Cancel ends the touch either way and releases `current`,
// which all cells share so that one finger counts at a time.
TouchPress::TouchPress(QWidget* cell) : QObject(cell), cell_(cell)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        cell_->update();
        emit held(start_.toPoint());
    });
}

TouchPress::~TouchPress()
{
    if (current == this)
        current = nullptr;
}

bool TouchPress::Handle(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd
        && type != QEvent::TouchCancel)
        return false;
    auto* touch = static_cast<QTouchEvent*>(event);
    touch->accept();
    if (type == QEvent::TouchCancel) {
        Cancel();
        return true;
    }
    const QList<QEventPoint>& points = touch->points();
    if (type == QEvent::TouchBegin) {
        if (current && current != this) {
            // A second finger, elsewhere on the board: neither counts.
            current->Cancel();
            // down_ stays false, so this finger's later events are taken but ignored.
            return true;
        }
        if (points.size() != 1)
            return true;
        current = this;
        down_ = true;
        start_ = points.first().position();
        cell_->setFocus(Qt::MouseFocusReason);
        timer_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        cell_->update();
        return true;
    }
    if (!down_)
        return true;
    if (points.size() != 1) {
        Cancel();  // a second finger on this cell
        return true;
    }
    const QPointF at = points.first().position();
    if ((at - start_).manhattanLength() > QGuiApplication::styleHints()->startDragDistance()) {
        Cancel();  // slid off
        return true;
    }
    if (type == QEvent::TouchEnd) {
        // Read before Cancel, which stops the timer. After a hold the timer has already run out,
        // so the lift is no tap.
        const bool tap = timer_.isActive();
        Cancel();
        if (tap)
            emit tapped(start_.toPoint());
    }
    return true;
}

void TouchPress::Cancel()
{
    if (current == this)
        current = nullptr;
    down_ = false;
    timer_.stop();
    // Repaints the cell, as Counting has just turned false.
    cell_->update();
}

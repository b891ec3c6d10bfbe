// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

class QEvent;
class QWidget;

// What one finger on a cell means, from a touchscreen's events: a tap (the
// finger lifted before the desktop's press-and-hold interval) or a hold (the
// finger still down when the interval passes; its lifting then means
// nothing). A finger that slides farther than the desktop's drag distance,
// a second finger on the cell or on any other cell, or a cancelled touch
// means nothing at all. Mice and touchpads never reach it.
class TouchPress : public QObject {
    Q_OBJECT

public:
    explicit TouchPress(QWidget* cell);
    ~TouchPress() override;

    // Takes the cell's touch events; false for any other event.
    bool Handle(QEvent* event);
    // A finger is down and the hold is counting.
    bool Counting() const { return timer_.isActive(); }

signals:
    void tapped(QPoint at);
    void held(QPoint at);

private:
    void Cancel();

    QWidget* cell_;
    QTimer timer_;
    QPointF start_;
    bool down_ = false;  // a finger of this cell's, neither cancelled nor lifted
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusRingWatcher.h"

#include "CellPanel.h"

#include <QApplication>
#include <QEvent>

// Sees the application's events before their receivers do, and turns key presses in one window and
// mouse presses on a cell into calls of `show`.
FocusRingWatcher::FocusRingWatcher(QWidget* window, std::function<void(bool)> show)
    : QObject(window), window_(window), show_(std::move(show))
{
    QApplication::instance()->installEventFilter(this);
}

bool FocusRingWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == window_)
            show_(true);
    } else if (event->type() == QEvent::MouseButtonPress && qobject_cast<CellPanel*>(watched)) {
        show_(false);
    }
    // The event still goes on to its receiver.
    return false;
}

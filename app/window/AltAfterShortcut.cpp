// SPDX-License-Identifier: GPL-3.0-or-later
#include "AltAfterShortcut.h"

#include <QApplication>
#include <QKeyEvent>

AltAfterShortcut::AltAfterShortcut(QObject* parent) : QObject(parent)
{
    // Installed on the application object, the filter sees an event before the widget it is meant
    // for does.
    QApplication::instance()->installEventFilter(this);
}

bool AltAfterShortcut::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            shortcutSinceAlt_ = false;
        break;
    case QEvent::Shortcut:
        shortcutSinceAlt_ = true;
        break;
    case QEvent::KeyRelease:
        // Only the first release after a shortcut is swallowed: clearing the flag lets the next
        // Alt pressed alone reach the menu bar.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && shortcutSinceAlt_) {
            shortcutSinceAlt_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

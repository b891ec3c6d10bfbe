// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleActions.h"

#include "app/boxes/BoxOpen.h"

#include <QMetaObject>

QStringList OfferedActions(QStringList actions)
{
    return BoxOpen::Any() ? QStringList() : actions;
}

void RunOnceAnswered(QObject* context, std::function<void()> action)
{
    // Qt discards the queued call if `context` is destroyed first.
    QMetaObject::invokeMethod(
        context,
        [action = std::move(action)] {
            // Tested when the call runs, as a box may open while it waits.
            if (!BoxOpen::Any())
                action();
        },
        Qt::QueuedConnection);
}

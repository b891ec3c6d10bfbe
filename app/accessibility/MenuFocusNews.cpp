// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuFocusNews.h"

#include "app/boxes/BoxOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The widget whose news of the focus is held, while a menu closes.
QPointer<QObject> held;

void Tell(QAccessibleEvent* event);

// Holds the news of the focus given back to the window; tells every other
// event as it comes, and a box's own focus.
void HoldFocusNews(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus && !BoxOpen::Any()) {
        held = event->object();
        return;
    }
    Tell(event);
}

// Tells the event as Qt would without a handler of the program's.
void Tell(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&HoldFocusNews);
}

void Release()
{
    QAccessible::installUpdateHandler(nullptr);
    auto* widget = qobject_cast<QWidget*>(held.data());
    held = nullptr;
    if (widget && widget->hasFocus() && !BoxOpen::Any()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace

void HoldFocusNewsAsMenuCloses(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] {
        if (!QAccessible::isActive())
            return;
        QAccessible::installUpdateHandler(&HoldFocusNews);
        // Runs once the item chosen has done what it does: inside the loop of
        // the box it opened, if it opened one.
        QTimer::singleShot(0, qApp, &Release);
    });
}

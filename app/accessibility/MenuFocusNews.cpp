// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuFocusNews.h"

#include "app/boxes/BoxOpen.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The widget whose news of the focus is held, while a menu closes or a menu
// bar's item acts.
QPointer<QObject> held;
// Whose news alone is held (the menu bar's), or null: anyone's.
QPointer<QObject> holdOnly;

void Tell(QAccessibleEvent* event);

// Holds the news of the focus; tells every other event as it comes, and a
// box's own focus.
void HoldFocusNews(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus && !BoxOpen::Any() && (!holdOnly || event->object() == holdOnly)) {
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
    holdOnly = nullptr;
    if (widget && widget->hasFocus() && !BoxOpen::Any()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// Holds the news until the item chosen has done what it does: Release runs
// inside the loop of the box it opened, if it opened one.
void HoldUntilTheItemHasActed(QObject* only)
{
    if (!QAccessible::isActive())
        return;
    holdOnly = only;
    QAccessible::installUpdateHandler(&HoldFocusNews);
    QTimer::singleShot(0, qApp, &Release);
}

// Sees a menu bar's shortcuts (Alt and an item's letter) come.
class ShortcutNews : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const QKeySequence keys = static_cast<QShortcutEvent*>(event)->key();
        for (QAction* item : static_cast<QWidget*>(watched)->actions()) {
            if (!item->menu() && QKeySequence::mnemonic(item->text()) == keys) {
                HoldUntilTheItemHasActed(watched);
                break;
            }
        }
        return false;
    }
};

}  // namespace

void HoldFocusNewsAsMenuCloses(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, menu, [] { HoldUntilTheItemHasActed(nullptr); });
}

void HoldFocusNewsAsMenuBarItemActs(QMenuBar* bar)
{
    bar->installEventFilter(new ShortcutNews(bar));
}

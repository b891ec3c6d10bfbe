// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuItemAccessible.h"

#include "AccessibleActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace {

// The menu bar or menu of a main window that shows the action; none for an
// action anywhere else (a field's context menu in a box), which keeps Qt's
// own item.
QWidget* MainMenuOwner(QAction* action)
{
    // An action may be shown by several widgets. The first menu or menu bar that has a QMainWindow
    // among its ancestors is taken, and widgets of other kinds, such as a toolbar, are passed
    // over.
    for (QObject* shown : action->associatedObjects()) {
        auto* owner = qobject_cast<QWidget*>(shown);
        if (!qobject_cast<QMenuBar*>(owner) && !qobject_cast<QMenu*>(owner))
            continue;
        for (QObject* above = owner; above; above = above->parent()) {
            if (qobject_cast<QMainWindow*>(above))
                return owner;
        }
    }
    return nullptr;
}

// Qt asks with each class name up an object's inheritance, so a subclass of QAction is matched
// here too, at its QAction step. Null leaves the object to Qt's other factories.
QAccessibleInterface* MenuItemAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    QWidget* const owner = action ? MainMenuOwner(action) : nullptr;
    return owner ? new MenuItemAccessible(action, owner) : nullptr;
}

// "新遊戲(&N)" as it is read: "新遊戲(N)"; "&&" is an ampersand.
QString WithoutMnemonic(const QString& text)
{
    QString read;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The ++i steps from the marker to the character it marks, which is copied as it is: "&N"
        // gives "N" and "&&" gives "&". A lone "&" at the end is dropped.
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        read += text[i];
    }
    return read;
}

}  // namespace

void InstallMenuItemAccessibility()
{
    QAccessible::installFactory(MenuItemAccessibleFactory);
}

MenuItemAccessible::MenuItemAccessible(QAction* action, QWidget* owner) : QAccessibleObject(action), owner_(owner) {}

// The constructor takes nothing but a QAction, so the static cast holds. The result is null once
// the action is destroyed, and the methods that use it don't check for that: isValid() has to be
// true first.
QAction* MenuItemAccessible::Action() const
{
    return static_cast<QAction*>(object());
}

// The action and its owner can go separately, so both are tested; owner_ turns null by itself when
// the widget is destroyed.
bool MenuItemAccessible::isValid() const
{
    return QAccessibleObject::isValid() && owner_;
}

QAccessibleInterface* MenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(owner_.data());
}

// The submenu is the one possible child, at index 0; an item without one gives null.
QAccessibleInterface* MenuItemAccessible::child(int index) const
{
    return index == 0 && Action()->menu() ? QAccessible::queryAccessibleInterface(Action()->menu()) : nullptr;
}

int MenuItemAccessible::childCount() const
{
    return Action()->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && child->role() == QAccessible::PopupMenu && child->object() == Action()->menu() ? 0 : -1;
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return WithoutMnemonic(Action()->text());
    if (t == QAccessible::Accelerator) {
        // A real shortcut goes before the mnemonic. With none set, "新遊戲(&N)" gives Alt+N.
        if (!Action()->shortcut().isEmpty())
            return Action()->shortcut().toString();
        return QKeySequence::mnemonic(Action()->text()).toString(QKeySequence::NativeText);
    }
    return {};
}

QRect MenuItemAccessible::rect() const
{
    // actionGeometry() counts from the owner's corner, and a screen reader needs screen
    // coordinates: an item at (10, 0) in a bar whose corner is at (100, 50) is reported at (110,
    // 50).
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        return bar->actionGeometry(Action()).translated(bar->mapToGlobal(QPoint(0, 0)));
    if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        return menu->actionGeometry(Action()).translated(menu->mapToGlobal(QPoint(0, 0)));
    return {};
}

QAccessible::Role MenuItemAccessible::role() const
{
    return Action()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State state;
    QWidget* const owner = owner_.data();
    if (!owner) {
        state.invalid = true;  // its menu is gone
        return state;
    }
    // A closed menu makes its items invisible even though their actions still count as visible.
    state.invisible = !owner->testAttribute(Qt::WA_WState_Visible) || !Action()->isVisible();
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        state.focused = bar->activeAction() == Action();
    else if (auto* menu = qobject_cast<QMenu*>(owner))
        state.focused = menu->activeAction() == Action();
    state.hotTracked = owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner);
    state.disabled = Action()->isSeparator() || !Action()->isEnabled();
    state.checkable = Action()->isCheckable();
    state.checked = Action()->isChecked();
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The action interface is the second base class, so its address differs from that of the
    // first. The cast adjusts the pointer before it becomes void*.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (Action()->isSeparator())
        return {};
    return OfferedActions({Action()->menu() ? showMenuAction() : pressAction()});
}

void MenuItemAccessible::doAction(const QString& action)
{
    // The names are fetched afresh, so a request made from an older list fails if the action is no
    // longer offered. A disabled item still lists its action but refuses it here.
    if (!actionNames().contains(action) || !Action()->isEnabled())
        return;
    if (action == pressAction()) {
        Action()->trigger();
        return;
    }
    // Opens the item's submenu, or closes it when it is open.
    QMenu* const menu = Action()->menu();
    // Only a show-menu request gets this far, since an item with a submenu lists no press action.
    if (menu && menu->isVisible())
        menu->hide();
    else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        bar->setActiveAction(Action());
    else if (auto* owner = qobject_cast<QMenu*>(owner_.data()))
        owner->setActiveAction(Action());
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

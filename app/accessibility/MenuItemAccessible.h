// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>
#include <QPointer>

class QAction;
class QWidget;

// An item of the main window's menu (on the menu bar or in its submenu) as a
// screen reader sees it, as Qt's own menu items are, but for one thing: while
// a box of the game is open the item offers no action, so that an action
// asked for fails and runs no command behind the box.
class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* owner);

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    QAction* Action() const;
    QPointer<QWidget> owner_;  // the menu bar or the menu that shows the item
};

// Makes every item of a main window's menu reach a screen reader as a
// MenuItemAccessible.
void InstallMenuItemAccessibility();

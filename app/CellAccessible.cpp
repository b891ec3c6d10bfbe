// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellAccessible.h"

#include "CellPanel.h"

CellAccessible::CellAccessible(CellPanel* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    state.focused = widget()->hasFocus();
    return state;
}

QStringList CellAccessible::actionNames() const
{
    return {pressAction(), toggleAction(), setFocusAction()};
}

QString CellAccessible::localizedActionDescription(const QString& action) const
{
    if (action == pressAction())
        return QStringLiteral("翻開");
    if (action == toggleAction())
        return QStringLiteral("插上或拔起旗子");
    return QAccessibleWidget::localizedActionDescription(action);
}

QStringList CellAccessible::keyBindingsForAction(const QString& action) const
{
    if (action == pressAction())
        return {QStringLiteral("Space")};
    if (action == toggleAction())
        return {QStringLiteral("F")};
    return {};
}

// The action runs once the caller has its answer: a box it opens has an
// event loop of its own, and an assistive tool waiting on its call would
// wait for the box.
void CellAccessible::doAction(const QString& action)
{
    auto* cell = static_cast<CellPanel*>(widget());
    if (action == pressAction())
        QMetaObject::invokeMethod(cell, &CellPanel::Activate, Qt::QueuedConnection);
    else if (action == toggleAction())
        QMetaObject::invokeMethod(cell, &CellPanel::ToggleFlag, Qt::QueuedConnection);
    else
        QAccessibleWidget::doAction(action);
}

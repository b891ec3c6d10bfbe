// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellAccessible.h"

#include "CellKeys.h"
#include "CellPanel.h"

#include "app/accessibility/AccessibleActions.h"

namespace {

QAccessibleInterface* CellAccessibleFactory(const QString& className, QObject* object)
{
    // Qt offers an object's class name to the factories, then those of its base classes; a null
    // answer leaves the object to another factory.
    if (className != QLatin1String("CellPanel"))
        return nullptr;
    auto* cell = qobject_cast<CellPanel*>(object);
    return cell ? new CellAccessible(cell) : nullptr;
}

}  // namespace

void InstallCellAccessibility()
{
    QAccessible::installFactory(CellAccessibleFactory);
}

CellAccessible::CellAccessible(CellPanel* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

QString CellAccessible::text(QAccessible::Text t) const
{
    const auto* cell = qobject_cast<const CellPanel*>(widget());
    if (cell && t == QAccessible::Description)
        return cell->Description();
    // The name passes through the cell, which puts a pending introduction before it; the
    // description is read from the cell at each call, so it follows the last Display.
    if (cell && t == QAccessible::Name)
        return cell->SpokenName(QAccessibleWidget::text(t));
    return QAccessibleWidget::text(t);
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    state.focused = widget()->hasFocus();
    return state;
}

QStringList CellAccessible::actionNames() const
{
    return OfferedActions({pressAction(), toggleAction(), setFocusAction()});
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
    // One key is given for each action, the first named in the cells' key table: "Space" here, "F"
    // for the flag.
    if (action == pressAction())
        return {QString::fromStdString(FirstCellKeyName(CellCommand::Click))};
    if (action == toggleAction())
        return {QString::fromStdString(FirstCellKeyName(CellCommand::Flag))};
    return {};
}

void CellAccessible::doAction(const QString& action)
{
    auto* cell = qobject_cast<CellPanel*>(widget());
    // An action that actionNames() does not list at this moment is dropped without effect.
    if (!cell || !actionNames().contains(action))
        return;
    // Stays null for the focus action, which the base class carries out below.
    void (CellPanel::*const command)() = action == pressAction()    ? &CellPanel::Activate
                                         : action == toggleAction() ? &CellPanel::ToggleFlag
                                                                    : nullptr;
    if (!command) {
        QAccessibleWidget::doAction(action);
        return;
    }
    // The lambda copies both pointers, so it does not lean on this call's locals. Activate and
    // ToggleFlag emit only `clicked` or `flagRequested`, without the `pressed` that a mouse button
    // sends first.
    RunOnceAnswered(cell, [cell, command] { (cell->*command)(); });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellAccessible.h"

#include "app/boxes/BoxOpen.h"
#include "app/window/CellPanel.h"
#include "game/Game.h"

namespace {

QAccessibleInterface* CellAccessibleFactory(const QString& className, QObject* object)
{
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

QString DescribeCell(const Game& game, int index)
{
    // Only New Game covers cells, so a covered cell is in a game even while
    // New Game has yet to count its mines.
    const Cell& cell = game.Cells[index];
    if (cell.IsFlagged())
        return QStringLiteral("旗子");
    if (cell.IsCovered())
        return QStringLiteral("未翻開");
    if (game.MineCount == 0)
        return QString::fromUtf8(NoGameYet);
    if (cell.IsMineShown())
        return index == game.HitMine ? QStringLiteral("踩到的地雷") : QStringLiteral("地雷");
    return cell.text.empty() ? QStringLiteral("已翻開")
                             : QStringLiteral("已翻開，周圍地雷 %1").arg(QString::fromStdString(cell.text));
}

QString DescribeNeighbourhood(const Game& game, int index)
{
    if (game.MineCount == 0)
        return QString::fromUtf8(NoGameYet);
    const int column = ColumnOf(index);
    const int row = RowOf(index);
    QStringList parts;
    if (row == 0)
        parts << QStringLiteral("上緣");
    if (column == 0)
        parts << QStringLiteral("左緣");
    if (column == BoardSide - 1)
        parts << QStringLiteral("右緣");
    if (row == BoardSide - 1)
        parts << QStringLiteral("下緣");
    // The directions' names by the step to them, a row a line.
    static const char* const directions[3][3] = {{"左上", "上", "右上"}, {"左", "", "右"}, {"左下", "下", "右下"}};
    for (const Neighbour& neighbour : NeighboursOf(index)) {
        const Cell& cell = game.Cells[neighbour.index];
        const bool numbered = !cell.IsCovered() && !cell.IsFlagged() && !cell.IsMineShown() && !cell.text.empty();
        const QString state = numbered ? QString::fromStdString(cell.text) : DescribeCell(game, neighbour.index);
        parts << QString::fromUtf8(directions[neighbour.rows + 1][neighbour.columns + 1]) + QLatin1Char(' ') + state;
    }
    return parts.join(QStringLiteral("，"));
}

CellAccessible::CellAccessible(CellPanel* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

QString CellAccessible::text(QAccessible::Text t) const
{
    const auto* cell = qobject_cast<const CellPanel*>(widget());
    if (cell && t == QAccessible::Description)
        return cell->Description();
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

// None while a box is open: an action asked for then fails.
QStringList CellAccessible::actionNames() const
{
    if (BoxOpen::Any())
        return {};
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
// wait for the box. One that a box came before is dropped.
void CellAccessible::doAction(const QString& action)
{
    auto* cell = qobject_cast<CellPanel*>(widget());
    if (!cell || !actionNames().contains(action))
        return;
    void (CellPanel::*const command)() = action == pressAction()    ? &CellPanel::Activate
                                         : action == toggleAction() ? &CellPanel::ToggleFlag
                                                                    : nullptr;
    if (!command) {
        QAccessibleWidget::doAction(action);
        return;
    }
    QMetaObject::invokeMethod(
        cell,
        [cell, command] {
            if (!BoxOpen::Any())
                (cell->*command)();
        },
        Qt::QueuedConnection);
}

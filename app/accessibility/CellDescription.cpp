// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellDescription.h"

#include "game/Game.h"

#include <QStringList>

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
    return cell.IsNumbered() ? QStringLiteral("已翻開，周圍地雷 %1").arg(QString::fromStdString(cell.text))
                             : QStringLiteral("已翻開");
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
        const QString state = cell.IsNumbered() ? QString::fromStdString(cell.text)
                                                : DescribeCell(game, neighbour.index);
        parts << QString::fromUtf8(directions[neighbour.rows + 1][neighbour.columns + 1]) + QLatin1Char(' ') + state;
    }
    return parts.join(QStringLiteral("，"));
}

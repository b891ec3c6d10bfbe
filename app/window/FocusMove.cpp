// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusMove.h"

#include "game/Cell.h"

#include <algorithm>

// Splits the index into column and row, changes what the key asks for and rebuilds the index, so a
// move at an edge gives the same cell back: index 9 is column 0, row 9, and Down clamps the row to
// give 9, not 10.
std::optional<int> FocusMove(int index, int key, Qt::KeyboardModifiers modifiers)
{
    const int column = ColumnOf(index);
    const int row = RowOf(index);
    const bool control = modifiers & Qt::ControlModifier;
    const int last = BoardSide - 1;
    switch (key) {
    case Qt::Key_Left:
        return CellIndex(std::max(column - 1, 0), row);
    case Qt::Key_Right:
        return CellIndex(std::min(column + 1, last), row);
    case Qt::Key_Up:
        return CellIndex(column, std::max(row - 1, 0));
    case Qt::Key_Down:
        return CellIndex(column, std::min(row + 1, last));
    case Qt::Key_Home:
        return control ? CellIndex(0, 0) : CellIndex(0, row);
    case Qt::Key_End:
        return control ? CellIndex(last, last) : CellIndex(last, row);
    default:
        return std::nullopt;
    }
}

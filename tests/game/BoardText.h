// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Game.h"

#include <QString>

#include <string>
#include <utility>

// Boards written as text for the tests: ten lines, one a row from the top, ten
// characters a line, one a column from the left; blanks are ignored.
//
// Mines: '*' a mine, '.' none.
// Cells: '#' covered, '.' uncovered (or blank) with no text, '1' to '8' a
// neighbour count, 'F' a flag on red, 'x' a flag on button face, '*' the mine
// that was hit, '@' a red cell with no text.

// A game as New Game leaves it, with the mines laid as written.
Game GameFromText(const std::string& mines);

// Sets the cells' colours and texts as written.
void SetCells(Game& game, const std::string& cells);

// The cells' colours and texts, in the notation above.
std::string CellsAsText(const Game& game);

// The flags on the board and, of those, the ones on a mine: what FlagCount
// and CorrectFlagCount must say.
std::pair<int, int> FlagsOnBoard(const Game& game);

// Text as QTest compares and prints it.
inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct Game;

// What a screen reader says of the cell at `index` of the board.
QString DescribeCell(const Game& game, int index);

// What a screen reader says of the cells around the one at `index`, in one
// utterance: the board's edges the cell lies on, once each ("上緣", "左緣",
// "右緣", "下緣"), then each neighbour in reading order with its direction
// and its state, a number standing for an uncovered cell with mines around
// it ("上緣，左 未翻開，右 1，左下 旗子，下 已翻開，右下 未翻開"); NoGameYet
// before the first New Game.
QString DescribeNeighbourhood(const Game& game, int index);

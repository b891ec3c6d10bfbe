// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The board is BoardSide columns of BoardSide rows. A cell's index is
// column * BoardSide + row, column 0 on the left and row 0 at the top.
inline constexpr int BoardSide = 10;
inline constexpr int CellCount = BoardSide * BoardSide;

constexpr int CellIndex(int column, int row)
{
    return column * BoardSide + row;
}
constexpr int ColumnOf(int index)
{
    return index / BoardSide;
}
constexpr int RowOf(int index)
{
    return index % BoardSide;
}

// The three colours a cell can take.
enum class Colour {
    clBtnFace,   // uncovered, or blank before the first game
    clGrayText,  // covered
    clRed,       // a flag, or a mine shown at the end of a game
};

// A cell keeps no state but its colour and its text; what it means is read
// back from them, here and nowhere else.
struct Cell {
    Colour colour = Colour::clBtnFace;
    std::string text;  // "", "1" to "8", "X" (a flag) or "*" (a mine shown)

    // Still to be uncovered or flagged.
    bool IsCovered() const { return colour == Colour::clGrayText; }
    // Bears a flag: red while the game goes on, on button face when a mine
    // was hit elsewhere. Only a flag can be taken away.
    bool IsFlagged() const { return text == "X"; }
    // A red cell without a flag: a mine shown at the end of a lost game.
    bool IsMineShown() const { return colour == Colour::clRed && !IsFlagged(); }
    // Uncovered with mines around it: its text is their count.
    bool IsNumbered() const { return !IsCovered() && !IsFlagged() && !IsMineShown() && !text.empty(); }
    // Shows no text: covered, blank before the first game, or uncovered with
    // no mine around it.
    bool IsBlank() const { return text.empty(); }
    // A red "*": the mine a click hit, or a mine without a flag when a wrong
    // flag lost the game.
    bool IsStarredMine() const { return colour == Colour::clRed && text == "*"; }
};

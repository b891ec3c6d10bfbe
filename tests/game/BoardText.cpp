// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardText.h"

#include <cctype>
#include <stdexcept>

namespace {

// The 100 symbols of a board, in index order (column by column).
std::string Symbols(const std::string& text)
{
    std::string rows;
    for (char c : text) {
        // The cast matters: isspace is undefined for a negative char, which any byte above 127 may
        // be.
        if (!std::isspace(static_cast<unsigned char>(c)))
            rows += c;
    }
    // Checked before the loop below reads rows up to index 99; a board with a symbol too few or
    // too many would otherwise shift its cells.
    if (rows.size() != CellCount)
        throw std::invalid_argument("a board needs 100 cells: " + text);
    std::string byIndex(CellCount, ' ');
    // Text runs row by row, the index column by column: the symbol at column 5, row 2 is rows[25]
    // and goes to index 52.
    for (int row = 0; row < BoardSide; ++row) {
        for (int column = 0; column < BoardSide; ++column)
            byIndex[CellIndex(column, row)] = rows[row * BoardSide + column];
    }
    return byIndex;
}

Cell CellOf(char symbol)
{
    switch (symbol) {
    case '#': return {Colour::clGrayText, ""};
    case '.': return {Colour::clBtnFace, ""};
    case 'F': return {Colour::clRed, "X"};
    case 'x': return {Colour::clBtnFace, "X"};
    case '*': return {Colour::clRed, "*"};
    case '@': return {Colour::clRed, ""};
    default:
        // A cell has at most eight neighbours, so '0' and '9' are errors.
        if (symbol >= '1' && symbol <= '8')
            return {Colour::clBtnFace, std::string(1, symbol)};
    }
    throw std::invalid_argument(std::string("no such cell: ") + symbol);
}

char SymbolOf(const Cell& cell)
{
    // Flags are tested before mines because both can be red. A state the notation lacks gives '?',
    // which matches no board a test writes.
    if (cell.IsCovered())
        return cell.text.empty() ? '#' : '?';
    if (cell.IsFlagged())
        return cell.colour == Colour::clRed ? 'F' : 'x';
    if (cell.IsStarredMine())
        return '*';
    if (cell.IsMineShown())
        return cell.text.empty() ? '@' : '?';
    if (cell.text.empty())
        return '.';
    if (cell.text.size() == 1 && cell.text[0] >= '1' && cell.text[0] <= '8')
        return cell.text[0];
    return '?';
}

}  // namespace

Game GameFromText(const std::string& mines)
{
    Game game;
    const std::string symbols = Symbols(mines);
    for (int i = 0; i < CellCount; ++i) {
        // Any symbol other than '*' counts as no mine.
        game.Mines[i] = symbols[i] == '*' ? 1 : 0;
        game.MineCount += game.Mines[i];
        game.Cells[i] = {Colour::clGrayText, ""};
    }
    game.ClockRunning = true;
    return game;
}

void SetCells(Game& game, const std::string& cells)
{
    const std::string symbols = Symbols(cells);
    // The counters are rebuilt from the new cells, so the mines must be laid before this call.
    game.FlagCount = 0;
    game.CorrectFlagCount = 0;
    for (int i = 0; i < CellCount; ++i) {
        game.Cells[i] = CellOf(symbols[i]);
        if (game.Cells[i].IsFlagged()) {
            ++game.FlagCount;
            game.CorrectFlagCount += game.Mines[i];
        }
    }
}

std::string CellsAsText(const Game& game)
{
    std::string text;
    for (int row = 0; row < BoardSide; ++row) {
        for (int column = 0; column < BoardSide; ++column)
            text += SymbolOf(game.Cells[CellIndex(column, row)]);
        // The line end makes each row 11 characters, so a cell is found at row * 11 + column.
        text += '\n';
    }
    return text;
}

std::pair<int, int> FlagsOnBoard(const Game& game)
{
    // Both counts start at zero, as std::pair value-initialises its members.
    std::pair<int, int> flags;
    for (int i = 0; i < CellCount; ++i) {
        if (game.Cells[i].IsFlagged()) {
            ++flags.first;
            flags.second += game.Mines[i];
        }
    }
    return flags;
}

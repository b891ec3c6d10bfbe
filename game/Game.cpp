// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.h"

#include "GameView.h"

#include <string>

namespace {

const char* const StartNewGameFirst = "請選擇開始新遊戲";

void Recolour(Game& game, GameView& view, int index, Colour colour)
{
    game.Cells[index].colour = colour;
    view.CellChanged(index);
}

void Set(Game& game, GameView& view, int index, const Cell& cell)
{
    game.Cells[index] = cell;
    view.CellChanged(index);
}

// Runs after each flag placed: when the flags reach the mine count, the game
// ends, lost if one of them is wrong, won if all lie on mines.
void CheckCompletion(Game& game, GameView& view)
{
    if (game.FlagCount != game.MineCount)
        return;
    if (game.CorrectFlagCount != game.MineCount) {
        view.ShowMessage("你輸了.判斷錯誤哦!");
        for (int i = 0; i < CellCount; ++i) {
            if (game.Mines[i] == 1)
                Set(game, view, i, {Colour::clRed, game.Cells[i].IsBlank() ? "*" : game.Cells[i].text});
        }
        return;
    }
    // The clock stops at the winning flag, so that the message and the
    // leaderboard get the same time. A board won before (its clock already
    // stopped) shows its time again but enters the leaderboard only once.
    const bool firstWin = game.ClockRunning;
    game.ClockRunning = false;
    view.StopClock();
    view.ShowMessage("你贏了.總共費時" + std::to_string(game.ElapsedSeconds) + "秒");
    if (firstWin)
        view.RecordWin(game.ElapsedSeconds);
}

}  // namespace

std::string MineCountCaption(int mineCount)
{
    return "Pelmora(數量:" + std::to_string(mineCount) + ")";
}

std::string StatusText(const Game& game)
{
    if (game.MineCount == 0)
        return NoGameYet;
    return "數量 " + std::to_string(game.MineCount) + "，旗子 " + std::to_string(game.FlagCount) + "，時間 "
           + std::to_string(game.ElapsedSeconds) + " 秒";
}

void NewGame(Game& game, GameView& view, const Draw& draw)
{
    for (int i = 0; i < CellCount; ++i) {
        game.Mines[i] = 0;
        Set(game, view, i, {Colour::clGrayText, ""});
    }
    // Ten placements of two draws each; one that falls on a mine already laid
    // is not drawn again, so a board holds 1 to 10 mines.
    for (int placement = 0; placement < MostMines; ++placement) {
        const int row = draw() % BoardSide;
        const int column = draw() % BoardSide;
        game.Mines[CellIndex(column, row)] = 1;
    }
    game.MineCount = 0;
    game.CorrectFlagCount = 0;
    game.FlagCount = 0;
    game.ElapsedSeconds = 0;
    game.HitMine = -1;
    for (int mine : game.Mines)
        game.MineCount += mine;
    view.SetCaption(MineCountCaption(game.MineCount));
    game.ClockRunning = true;
    view.StartClock();
}

void ClockTick(Game& game)
{
    ++game.ElapsedSeconds;
}

std::vector<Neighbour> NeighboursOf(int index)
{
    const int column = ColumnOf(index);
    const int row = RowOf(index);
    std::vector<Neighbour> neighbours;
    for (int rows = -1; rows <= 1; ++rows) {
        for (int columns = -1; columns <= 1; ++columns) {
            const int c = column + columns;
            const int r = row + rows;
            if ((columns != 0 || rows != 0) && c >= 0 && c < BoardSide && r >= 0 && r < BoardSide)
                neighbours.push_back({CellIndex(c, r), columns, rows});
        }
    }
    return neighbours;
}

int NeighbourMines(const Game& game, int index)
{
    int count = 0;
    for (const Neighbour& neighbour : NeighboursOf(index))
        count += game.Mines[neighbour.index];
    return count;
}

void RevealCell(Game& game, GameView& view, int index)
{
    if (game.MineCount == 0) {
        view.ShowMessage(StartNewGameFirst);
        return;
    }
    if (!game.Cells[index].IsCovered())
        return;
    if (game.Mines[index] == 1) {
        game.HitMine = index;
        Set(game, view, index, {Colour::clRed, "*"});
        for (int i = 0; i < CellCount; ++i)
            Recolour(game, view, i, game.Mines[i] == 1 ? Colour::clRed : Colour::clBtnFace);
        view.ShowMessage("你踩到地雷了=.=");
        return;
    }
    const int count = NeighbourMines(game, index);
    Set(game, view, index, {Colour::clBtnFace, count != 0 ? std::to_string(count) : game.Cells[index].text});
}

void FlagCell(Game& game, GameView& view, int index)
{
    if (game.MineCount == 0) {
        view.ShowMessage(StartNewGameFirst);
        return;
    }
    const Cell& cell = game.Cells[index];
    if (cell.IsFlagged()) {
        Set(game, view, index, {Colour::clGrayText, ""});
        --game.FlagCount;
        game.CorrectFlagCount -= game.Mines[index];
        return;
    }
    if (!cell.IsCovered())
        return;
    Set(game, view, index, {Colour::clRed, "X"});
    ++game.FlagCount;
    game.CorrectFlagCount += game.Mines[index];
    CheckCompletion(game, view);
}

#include "Game.h"

#include "Player.h"
#include "leaderboard/Leaderboard.h"

#include <string>

namespace {

const char* const StartNewGameFirst = "請選擇開始新遊戲";

void Paint(Game& game, Player& player, int index, Colour colour)
{
    game.Cells[index].colour = colour;
    player.CellChanged(index);
}

void Set(Game& game, Player& player, int index, const Cell& cell)
{
    game.Cells[index] = cell;
    player.CellChanged(index);
}

// Runs after each flag placed: when the flags reach the mine count, the game
// ends, lost if one of them is wrong, won if all lie on mines.
void CheckCompletion(Game& game, Player& player)
{
    if (game.FlagCount != game.MineCount)
        return;
    if (game.CorrectFlagCount != game.MineCount) {
        player.ShowMessage("你輸了.判斷錯誤哦!");
        for (int i = 0; i < CellCount; ++i) {
            if (game.Mines[i] == 1)
                Set(game, player, i, {Colour::clRed, game.Cells[i].text.empty() ? "*" : game.Cells[i].text});
        }
        return;
    }
    // The clock stops at the winning flag, so that the message and the
    // leaderboard get the same time. A board won before (its clock already
    // stopped) shows its time again but enters the leaderboard only once.
    const bool firstWin = game.ClockRunning;
    game.ClockRunning = false;
    player.StopClock();
    player.ShowMessage("你贏了.總共費時" + std::to_string(game.ElapsedSeconds) + "秒");
    if (firstWin) {
        RecordWinningTime(game.ElapsedSeconds,
                          [&player](const TextQuestion& question) { return player.AskText(question); });
    }
}

}  // namespace

void NewGame(Game& game, Player& player, const Draw& draw)
{
    for (int i = 0; i < CellCount; ++i) {
        game.Mines[i] = 0;
        Set(game, player, i, {Colour::clGrayText, ""});
    }
    // Ten placements of two draws each; one that falls on a mine already laid
    // is not drawn again, so a board holds 1 to 10 mines.
    for (int placement = 0; placement < 10; ++placement) {
        const int row = draw() % 10;
        const int column = draw() % 10;
        game.Mines[column * 10 + row] = 1;
    }
    game.MineCount = 0;
    game.CorrectFlagCount = 0;
    game.FlagCount = 0;
    game.ElapsedSeconds = 0;
    for (int mine : game.Mines)
        game.MineCount += mine;
    player.SetCaption("Pelmora(數量:" + std::to_string(game.MineCount) + ")");
    game.ClockRunning = true;
    player.StartClock();
}

void ClockTick(Game& game)
{
    ++game.ElapsedSeconds;
}

int NeighbourMines(const Game& game, int index)
{
    const int column = index / 10;
    const int row = index % 10;
    int count = 0;
    for (int c = column - 1; c <= column + 1; ++c) {
        for (int r = row - 1; r <= row + 1; ++r) {
            if ((c != column || r != row) && c >= 0 && c < 10 && r >= 0 && r < 10)
                count += game.Mines[c * 10 + r];
        }
    }
    return count;
}

void RevealCell(Game& game, Player& player, int index)
{
    if (game.MineCount == 0) {
        player.ShowMessage(StartNewGameFirst);
        return;
    }
    if (game.Cells[index].colour != Colour::clGrayText)
        return;
    if (game.Mines[index] == 1) {
        Set(game, player, index, {Colour::clRed, "*"});
        for (int i = 0; i < CellCount; ++i)
            Paint(game, player, i, game.Mines[i] == 1 ? Colour::clRed : Colour::clBtnFace);
        player.ShowMessage("你踩到地雷了=.=");
        return;
    }
    const int count = NeighbourMines(game, index);
    Set(game, player, index, {Colour::clBtnFace, count != 0 ? std::to_string(count) : game.Cells[index].text});
}

void FlagCell(Game& game, Player& player, int index)
{
    if (game.MineCount == 0) {
        player.ShowMessage(StartNewGameFirst);
        return;
    }
    const Cell& cell = game.Cells[index];
    if (cell.text == "X") {
        Set(game, player, index, {Colour::clGrayText, ""});
        --game.FlagCount;
        game.CorrectFlagCount -= game.Mines[index];
        return;
    }
    if (cell.colour != Colour::clGrayText)
        return;
    Set(game, player, index, {Colour::clRed, "X"});
    ++game.FlagCount;
    game.CorrectFlagCount += game.Mines[index];
    CheckCompletion(game, player);
}

#include "Game.h"

#include "Player.h"

#include <string>

namespace {

const char* const StartNewGameFirst = "請選擇開始新遊戲";

void Paint(Game& game, Player& player, int index, Colour colour)
{
    game.Cells[index].colour = colour;
    player.CellChanged(index);
}

void Write(Game& game, Player& player, int index, const std::string& text)
{
    game.Cells[index].text = text;
    player.CellChanged(index);
}

}  // namespace

void NewGame(Game& game, Player& player, const Draw& draw)
{
    for (int i = 0; i < CellCount; ++i) {
        game.Mines[i] = 0;
        game.Cells[i] = Cell{Colour::clGrayText, ""};
        player.CellChanged(i);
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
        game.Cells[index] = Cell{Colour::clRed, "*"};
        player.CellChanged(index);
        for (int i = 0; i < CellCount; ++i)
            Paint(game, player, i, game.Mines[i] == 1 ? Colour::clRed : Colour::clBtnFace);
        player.ShowMessage("你踩到地雷了=.=");
        return;
    }
    Paint(game, player, index, Colour::clBtnFace);
    if (const int count = NeighbourMines(game, index); count != 0)
        Write(game, player, index, std::to_string(count));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Cell.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class GameView;

// The board state, by cell index (see Cell.h).
struct Game {
    std::array<int, CellCount> Mines{};  // 1 where the cell holds a mine
    int MineCount = 0;                   // 0 until the first New Game, then 1 to 10
    int FlagCount = 0;                   // cells whose text is "X"
    int CorrectFlagCount = 0;            // of those, the ones on a mine
    int ElapsedSeconds = 0;              // clock ticks since the last New Game
    // Only New Game starts the clock and only a win stops it, so a started
    // game whose clock is stopped has been won.
    bool ClockRunning = false;
    // The mine a click uncovered, which lost this game; -1 for none. Only
    // what is shown of the board needs it: the rules never read it.
    int HitMine = -1;
    std::array<Cell, CellCount> Cells{};
};

// A board holds at most this many mines.
inline constexpr int MostMines = 10;

// The window's caption during a game: "Pelmora(數量:N)", N the mine count.
std::string MineCountCaption(int mineCount);

// What a screen reader hears of the game, and of any cell, before the first
// New Game.
inline constexpr const char* NoGameYet = "尚未開始遊戲";

// How the game stands, for a player who cannot see the board: "數量 10，旗子
// 3，時間 25 秒" (the mines, the flags placed, the seconds on the clock), or
// NoGameYet before the first New Game.
std::string StatusText(const Game& game);

// A draw from the generator: an integer from 0 to 32767.
using Draw = std::function<int()>;

// The New Game command: covers every cell, lays the mines with twenty draws,
// puts their number into the caption and starts the clock.
void NewGame(Game& game, GameView& view, const Draw& draw);

// One tick of the game clock.
void ClockTick(Game& game);

// A click on a cell: uncovers a covered cell, or loses the game on a mine.
void RevealCell(Game& game, GameView& view, int index);

// A right-button press on a cell: puts a flag on a covered cell, then tests
// whether the flags end the game; takes the flag off a flagged cell.
void FlagCell(Game& game, GameView& view, int index);

// A cell's neighbour: its index, and the step from the cell to it (-1, 0
// or 1 columns to the right, and rows down).
struct Neighbour {
    int index;
    int columns;
    int rows;
};

// The up to eight neighbours of a cell on the board, in reading order: row
// by row from the top, left to right.
std::vector<Neighbour> NeighboursOf(int index);

// How many of the cell's up to eight neighbours hold a mine.
int NeighbourMines(const Game& game, int index);

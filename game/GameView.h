// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The window side of the rules: how they show what happens and hand on a win.
// The window implements it; a scripted view can stand in for it.
//
// ShowMessage and RecordWin may run a modal box's event loop before they
// return. Meanwhile the clock goes on ticking into the board state
// (ClockTick), and nothing else of the game runs.
class GameView {
public:
    virtual ~GameView() = default;

    // A modal message; returns when the player has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // Enabling a running clock keeps its period; stopping a stopped one does
    // nothing.
    virtual void StartClock() = 0;
    virtual void StopClock() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The colour or the text of Game::Cells[index] has changed.
    virtual void CellChanged(int index) = 0;
    // A game was won in this many seconds: the time goes to the leaderboard.
    // Called once a board, after the win message has been closed.
    virtual void RecordWin(int seconds) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardText.h"
#include "game/GameView.h"

#include <functional>
#include <string>
#include <vector>

// A stand-in for the window: records what the rules show and hand on, and
// lets a test act while a message is open (the clock ticks on behind a modal
// box).
class ScriptedView : public GameView {
public:
    explicit ScriptedView(const Game& game) : game_(game), shown_(game) {}

    std::vector<std::string> messages;
    // The cells as the player saw them: as the rules last reported each one
    // changed (CellChanged), not as the board holds them.
    std::vector<std::string> boardsAtMessages;
    std::function<void()> whileMessageOpen;
    std::vector<int> recordedWins;      // the seconds of each RecordWin
    std::function<void()> whileRecording;  // runs inside RecordWin (it may throw)
    std::string caption;
    bool clockRunning = false;
    int cellChanges = 0;

    void ShowMessage(const std::string& text) override
    {
        messages.push_back(text);
        boardsAtMessages.push_back(CellsAsText(shown_));
        if (whileMessageOpen)
            whileMessageOpen();
    }
    void StartClock() override { clockRunning = true; }
    void StopClock() override { clockRunning = false; }
    void SetCaption(const std::string& text) override { caption = text; }
    void CellChanged(int index) override
    {
        ++cellChanges;
        shown_.Cells[index] = game_.Cells[index];
    }
    void RecordWin(int seconds) override
    {
        recordedWins.push_back(seconds);
        if (whileRecording)
            whileRecording();
    }

private:
    const Game& game_;
    Game shown_;  // what the window was last told of each cell
};

#pragma once

#include "leaderboard/TextQuestion.h"

#include <string>

// How the rules reach the player. The window implements it; tests script it.
class Player {
public:
    virtual ~Player() = default;

    // A modal message; returns when the player has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal text-input box; returns what the player's answer gives.
    virtual std::string AskText(const TextQuestion& question) = 0;
    // Enabling a running clock keeps its period; stopping a stopped one does nothing.
    virtual void StartClock() = 0;
    virtual void StopClock() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The colour or the text of Game::Cells[index] has changed.
    virtual void CellChanged(int index) = 0;
};

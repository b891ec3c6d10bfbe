#pragma once

#include "BoardText.h"
#include "game/Player.h"

#include <functional>
#include <string>
#include <vector>

// A stand-in for the window: records what the rules show and lets a test act
// while a message is open (the clock ticks on behind a modal box).
class ScriptedPlayer : public Player {
public:
    explicit ScriptedPlayer(const Game& game) : game_(game) {}

    std::vector<std::string> messages;
    std::vector<std::string> boardsAtMessages;  // the cells as the player saw them
    std::function<void()> whileMessageOpen;
    std::vector<std::string> answers;  // given to AskText in turn; "" when they run out
    std::vector<TextQuestion> questions;
    std::string caption;
    bool clockRunning = false;
    int cellChanges = 0;

    void ShowMessage(const std::string& text) override
    {
        messages.push_back(text);
        boardsAtMessages.push_back(CellsAsText(game_));
        if (whileMessageOpen)
            whileMessageOpen();
    }
    std::string AskText(const TextQuestion& question) override
    {
        questions.push_back(question);
        if (answers.empty())
            return question.initial;
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void StartClock() override { clockRunning = true; }
    void StopClock() override { clockRunning = false; }
    void SetCaption(const std::string& text) override { caption = text; }
    void CellChanged(int) override { ++cellChanges; }

private:
    const Game& game_;
};

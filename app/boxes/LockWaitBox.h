// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameBox.h"

#include <QDialog>

#include <functional>

class QLabel;

// The box that says the game waits for another copy of it to finish writing
// the leaderboard, with "Cancel" (and Esc) to give up.
class LockWaitBox : public GameBox<QDialog> {
    Q_OBJECT

public:
    LockWaitBox();

    QLabel* Text() const { return text_; }

private:
    QLabel* text_;
};

// Waits while another copy of the game holds the leaderboard's lock (a
// LockWait), trying `tryAgain` every 50 ms. The window goes on answering
// meanwhile: the clock, repaints, a screen reader. For the first half second
// it takes no input; then the LockWaitBox comes up until the lock is held
// (true) or the player gives up (false).
bool WaitForOtherCopy(const std::function<bool()>& tryAgain);

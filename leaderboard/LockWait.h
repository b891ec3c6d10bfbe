// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// How a copy of the game waits while another copy holds the leaderboard's
// lock: called once the lock is found taken, with a function that tries it
// again (true once it is held). Gives true once the lock is held, false when
// the wait is given up.
using LockWait = std::function<bool(const std::function<bool()>& tryAgain)>;

// A wait that tries again every few milliseconds and gives up after
// `milliseconds`, doing nothing else meanwhile.
LockWait SleepingWait(int milliseconds);

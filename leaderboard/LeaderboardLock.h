// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SafeFile.h"

#include <functional>
#include <string>

// How a copy of the game waits while another copy holds the leaderboard's
// lock: called once the lock is found taken, with a function that tries it
// again (true once it is held). Gives true once the lock is held, false when
// the wait is given up.
using LockWait = std::function<bool(const std::function<bool()>& tryAgain)>;

// A wait that tries again every few milliseconds and gives up after
// `milliseconds`, doing nothing else meanwhile.
LockWait SleepingWait(int milliseconds);

// Keeps other copies of the game from rewriting the leaderboard file at
// `path` while it lives, so that a re-read, a ranking and a rewrite happen as
// one step: an advisory lock (flock) on the directory that holds the file (or
// the file a symbolic link names, so that copies reaching one file through
// different links share the lock), which makes no file of its own. While
// another copy holds it, `wait` waits. Where the file system has no such
// locks, it goes on without one.
class LeaderboardLock {
public:
    static constexpr int DefaultWaitMilliseconds = 5000;

    LeaderboardLock(const std::string& path, const LockWait& wait);

    bool Held() const { return static_cast<bool>(directory_); }
    // The wait for another copy was given up: the lock is not held.
    bool GivenUp() const { return givenUp_; }

private:
    UniqueFd directory_;
    bool givenUp_ = false;
};

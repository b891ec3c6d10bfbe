// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SafeFile.h"

#include <string>

// Keeps other copies of the game from rewriting the leaderboard file at
// `path` while it lives, so that a re-read, a ranking and a rewrite happen as
// one step: an advisory lock (flock) on the directory that holds the file (or
// the file a symbolic link names, so that copies reaching one file through
// different links share the lock), which makes no file of its own. Waits for
// a lock another copy holds up to `waitMilliseconds`, then fails with "Unable
// to write to <path>". Where the file system has no such locks, it goes on
// without one.
class LeaderboardLock {
public:
    static constexpr int DefaultWaitMilliseconds = 5000;

    explicit LeaderboardLock(const std::string& path, int waitMilliseconds = DefaultWaitMilliseconds);

    bool Held() const { return static_cast<bool>(directory_); }

private:
    UniqueFd directory_;
};

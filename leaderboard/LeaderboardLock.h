// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Keeps other copies of the game from rewriting the leaderboard file at
// `path` while it lives, so that a re-read, a ranking and a rewrite happen as
// one step: an advisory lock (flock) on the directory that holds the file (or
// the file a symbolic link names, so that copies reaching one file through
// different links share the lock), which makes no file of its own. Waits for a lock another copy holds up to a
// few seconds, then fails with "Unable to write to <path>". Where the file
// system has no such locks, it goes on without one, as the game did before.
class LeaderboardLock {
public:
    explicit LeaderboardLock(const std::string& path, int waitMilliseconds = 5000);
    ~LeaderboardLock();
    LeaderboardLock(const LeaderboardLock&) = delete;
    LeaderboardLock& operator=(const LeaderboardLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

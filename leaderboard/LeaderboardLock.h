// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilePlace.h"
#include "LockWait.h"

#include <string>
#include <system_error>

// Keeps other copies of the game from rewriting the leaderboard file at
// `place` while it lives, so that a re-read, a ranking and a rewrite happen
// as one step. It makes no file of its own: it takes an advisory lock (flock)
// on the folder that holds the file (the file a symbolic link names, so that
// copies reaching one file through different links share the lock) and on
// the file itself. A player may write into a folder without reading it
// (rights -wx), and then only the file can be locked; a copy that locks the
// file finds it still at its name before it counts as held, since every
// rewrite puts a new file there. While another copy holds either, `wait`
// waits. On NFS only the file can be locked, opened for writing; where the
// file system has no such locks, it goes on without one.
class LeaderboardLock {
public:
    static constexpr int DefaultWaitMilliseconds = 5000;

    LeaderboardLock(const FilePlace& place, const LockWait& wait);

    bool Held() const { return folder_ || file_; }
    // The wait for another copy was given up: the lock is not held.
    bool GivenUp() const { return givenUp_; }
    // Neither the folder (where it is there) nor the file could be opened to
    // be locked: nothing keeps another copy out. Why the folder could not be
    // opened.
    bool Unavailable() const { return unavailable_; }
    std::error_code Cause() const { return cause_; }

private:
    UniqueFd folder_;
    UniqueFd file_;
    bool givenUp_ = false;
    bool unavailable_ = false;
    std::error_code cause_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardLock.h"

#include "common/Failure.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

LeaderboardLock::LeaderboardLock(const std::string& path, int waitMilliseconds)
{
    UniqueFd directory(open(DirectoryHolding(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory)
        return;  // the write that follows says what is wrong
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (flock(directory.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;  // no locks on this file system
        if (std::chrono::steady_clock::now() >= deadline)
            throw Failure("Unable to write to " + path);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    directory_ = std::move(directory);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

enum class Attempt { Held, Taken, NoLocks };

Attempt TryLock(int fd)
{
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? Attempt::Taken : Attempt::NoLocks;
    }
    return Attempt::Held;
}

}  // namespace

LockWait SleepingWait(int milliseconds)
{
    return [milliseconds](const std::function<bool()>& tryAgain) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!tryAgain()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
}

LeaderboardLock::LeaderboardLock(const std::string& path, const LockWait& wait)
{
    UniqueFd directory(open(DirectoryHolding(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory)
        return;  // the write that follows says what is wrong
    Attempt attempt = TryLock(directory.Get());
    if (attempt == Attempt::Taken) {
        const bool held = wait([&] {
            attempt = TryLock(directory.Get());
            return attempt != Attempt::Taken;
        });
        if (!held) {
            givenUp_ = true;
            return;
        }
    }
    if (attempt == Attempt::Held)
        directory_ = std::move(directory);
}

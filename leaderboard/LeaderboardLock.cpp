// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardLock.h"

#include "ProfileFile.h"
#include "common/Failure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

LeaderboardLock::LeaderboardLock(const std::string& path, int waitMilliseconds)
{
    const int fd = open(DirectoryHolding(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;  // the write that follows says what is wrong
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            close(fd);  // no locks on this file system
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            close(fd);
            throw Failure("Unable to write to " + path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fd_ = fd;
}

LeaderboardLock::~LeaderboardLock()
{
    if (fd_ >= 0)
        close(fd_);
}

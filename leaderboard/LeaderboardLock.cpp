// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Held: this copy holds it. Taken: another copy does. Refused: this
// descriptor cannot carry the lock: the Linux NFS client makes flock a
// whole-file POSIX lock, which a folder never takes and a file only when
// opened for writing (EBADF). NoLocks: the file system has no locks at all
// (ENOLCK, EOPNOTSUPP and the like). Neither of the last two keeps another
// copy out, and the descriptor is let go.
enum class Attempt { Held, Taken, Refused, NoLocks };

Attempt TryLock(int fd)
{
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Attempt::Taken;
        return errno == EBADF ? Attempt::Refused : Attempt::NoLocks;
    }
    return Attempt::Held;
}

// The file at the place, opened to be locked: for reading and writing where
// the player may, which every file system's lock takes, else for whichever
// of the two the player may; no file when none is there.
UniqueFd OpenFile(const FilePlace& place)
{
    if (place.Kind() != FileKind::RegularFile)
        return UniqueFd();
    for (const int access : {O_RDWR, O_WRONLY, O_RDONLY}) {
        UniqueFd file(openat(place.Folder(), place.Name().c_str(), access | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (file)
            return file;
    }
    return UniqueFd();
}

// Whether the open file is still the one at the place's name.
bool StillThere(const FilePlace& place, int file)
{
    struct stat open {};
    struct stat there {};
    return fstat(file, &open) == 0
           && fstatat(place.Folder(), place.Name().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
           && open.st_dev == there.st_dev && open.st_ino == there.st_ino;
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

LeaderboardLock::LeaderboardLock(const FilePlace& place, const LockWait& wait)
{
    if (place.Folder() < 0)
        return;  // the write that follows says what is wrong
    UniqueFd folder = place.OpenFolder();
    if (!folder)
        cause_ = std::error_code(errno, std::generic_category());
    UniqueFd file = OpenFile(place);
    if (!folder && !file) {
        unavailable_ = true;
        return;
    }
    bool folderHeld = !folder;
    bool fileHeld = !file;
    bool anyLocks = false;
    // One try at both; a locked file that a rewrite has replaced meanwhile is
    // let go, and the new one tried.
    const auto tryBoth = [&] {
        if (!folderHeld) {
            const Attempt attempt = TryLock(folder.Get());
            if (attempt == Attempt::Taken)
                return false;
            folderHeld = true;
            anyLocks |= attempt == Attempt::Held;
            if (attempt != Attempt::Held)
                folder = UniqueFd();
        }
        while (!fileHeld) {
            const Attempt attempt = TryLock(file.Get());
            if (attempt == Attempt::Taken)
                return false;
            if (attempt == Attempt::Refused || attempt == Attempt::NoLocks) {
                file = UniqueFd();
                fileHeld = true;
            } else if (StillThere(place, file.Get())) {
                fileHeld = true;
                anyLocks = true;
            } else {
                file = OpenFile(place);
                fileHeld = !file;
            }
        }
        return true;
    };
    if (!tryBoth() && !wait(tryBoth)) {
        givenUp_ = true;
        return;
    }
    if (anyLocks) {
        folder_ = std::move(folder);
        file_ = std::move(file);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

// The file-system work behind the leaderboard: what stands at a path, a
// bounded read that opens nothing but a regular file, and a replace in one
// step. Failures keep their cause (the errno) as a std::error_code.

// An open file descriptor, closed when its owner goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() noexcept;
    // Closes now and says whether the close failed (as a delayed write error
    // on some file systems does).
    std::error_code Close() noexcept;

private:
    int fd_ = -1;
};

struct DirectoryCloser {
    void operator()(DIR* directory) const noexcept { closedir(directory); }
};
// An open directory stream, closed when its owner goes.
using UniqueDir = std::unique_ptr<DIR, DirectoryCloser>;

// What stands at a path, as the leaderboard cares: nothing at all, a regular
// file (or a symbolic link to one), or something else (a directory, a pipe,
// a device, a socket, a link to one of these, a dangling link, a link loop).
// A symbolic link (and every link it leads to) is followed by the rule the
// kernel applies with fs.protected_symlinks on, which some systems leave off:
// in a sticky folder that everyone may write into (such as /tmp), only a link
// the player or the folder's owner made. Another user's link there could point
// the player's leaderboard at any file of the player's; it counts as something
// else.
enum class FileKind { Nothing, RegularFile, Other };
FileKind KindAt(const std::string& path);

// Where the bytes of the file at `path` live: the file a symbolic link there
// names, or `path` itself.
std::string FileBehind(const std::string& path);

// The directory that holds the file at `path`, or the file a symbolic link
// there names.
std::string DirectoryHolding(const std::string& path);

// Reads the regular file at `path`, at most `limit` bytes of it. Gives no
// bytes and no error when no regular file is there: anything else at the
// path is never opened, so a pipe or a device cannot block or be disturbed.
// A larger file gives std::errc::file_too_large; a file that cannot be read,
// the reason.
struct FileRead {
    std::optional<std::string> bytes;
    std::error_code error;
};
FileRead ReadRegularFile(const std::string& path, std::size_t limit);

// Replaces the regular file at `path` (or makes one where nothing is) with
// `bytes` in one rename, the old file left as it was when any step fails.
// Where nothing was at `path`, the new file goes there only if nothing has
// come there since.
std::error_code ReplaceFile(const std::string& path, const std::string& bytes);

// Removes the player's own temporary files that replaces of the file at
// `path` left behind when they were killed. Only while no other copy of the
// game can be writing (under the LeaderboardLock).
void RemoveStaleTemporaryFiles(const std::string& path);

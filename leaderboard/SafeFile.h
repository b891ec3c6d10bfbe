// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

// The file-system work behind the leaderboard: where a file lives, a bounded
// read that opens nothing but a regular file, and a replace in one step.
// Failures keep their cause (the errno) as a std::error_code.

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
// a device, a socket, a link to one of these, a dangling link, a link loop,
// a link that may not be followed).
enum class FileKind { Nothing, RegularFile, Other };

// Whether a symbolic link owned by `linkOwner`, standing in a folder with
// `folderMode` owned by `folderOwner`, may be followed by the player
// `player`: the rule the kernel applies with fs.protected_symlinks on, which
// some systems leave off. In a sticky folder that everyone may write into
// (such as /tmp), only a link the player or the folder's owner made; another
// user's link there could point the player's leaderboard at any file of the
// player's.
bool LinkMayBeFollowed(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned player);

// Where the file at a path lives: the folder that holds it, held open, and
// its name there. The symbolic links at the path, and those they lead to, are
// followed by LinkMayBeFollowed, each judged on the link and the folder as
// they were opened; everything after is done through the folder's descriptor
// and never follows a link, so nothing swapped in meanwhile can lead the
// file's work elsewhere.
class FilePlace {
public:
    explicit FilePlace(std::string path);

    // The path as given, for messages.
    const std::string& Path() const { return path_; }
    // What stands there now (Other for a link that may not be followed, a
    // dangling link, or a folder that cannot be looked up).
    FileKind Kind() const;
    // The folder's descriptor (opened with O_PATH), -1 when it could not be
    // found, and the file's name in it.
    int Folder() const { return folder_.Get(); }
    const std::string& Name() const { return name_; }
    // Why the folder could not be found.
    std::error_code FolderError() const { return folderError_; }
    // Opens the folder itself, for reading its entries, syncing or locking;
    // an unreadable folder (rights -wx) gives an invalid descriptor.
    UniqueFd OpenFolder() const;

private:
    std::string path_;
    UniqueFd folder_;
    std::string name_;
    std::error_code folderError_;
    bool refused_ = false;  // a link on the way may not be followed
};

// Reads the regular file at `place`, at most `limit` bytes of it. Gives no
// bytes and no error when no regular file is there (`kind` says what is):
// anything else is never opened, so a pipe or a device cannot block or be
// disturbed. A larger file gives std::errc::file_too_large; a file that
// cannot be read, the reason.
struct FileRead {
    std::optional<std::string> bytes;
    std::error_code error;
    FileKind kind = FileKind::Nothing;
};
FileRead ReadRegularFile(const FilePlace& place, std::size_t limit);

// Replaces the regular file at `place` (or makes one where nothing is) with
// `bytes` in one rename (two where a rename replaces nothing, the old file set
// aside between them), the old file left as it was when any step fails.
// Only a file the player may write is replaced, and nothing that is no
// regular file. Where nothing was there, the new file goes there only if
// nothing has come there since.
std::error_code ReplaceFile(const FilePlace& place, const std::string& bytes);

// Clears up after replaces of the file at `place` that were killed: where the
// file is missing and an old file was set aside (ReplaceFile on a file system
// whose rename replaces nothing), puts the newest one back; then removes the
// player's own temporary and set-aside files (on a file system that keeps no
// owners, those it shows as the folder owner's: FAT through FUSE shows every
// file as root's). Only while no other copy of the game can be writing (under
// the LeaderboardLock).
void TidyAfterCutShortWrites(const FilePlace& place);

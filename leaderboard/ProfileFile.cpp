// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFile.h"

#include "IniText.h"
#include "common/Failure.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Temporary files are named <file>.pelmora-<something>.tmp, beside the file.
const char* const TemporaryInfix = ".pelmora-";
const char* const TemporarySuffix = ".tmp";

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the bytes of the file at `path` live: the file a symbolic link names.
std::string FileBehind(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

enum class ReadResult { Read, Missing, Unreadable, TooLarge };

// Reads a regular file's bytes, at most LargestProfileFile of them. Anything
// else at the path is never opened, so a pipe or a device cannot block or be
// disturbed; the file is checked again once it is open.
ReadResult ReadFileBytes(const std::string& path, std::string& bytes)
{
    if (KindAt(path) != FileKind::RegularFile)
        return ReadResult::Missing;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat status {};
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &status) != 0) {
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(status.st_mode)) {
        result = ReadResult::Missing;
    } else if (static_cast<std::size_t>(status.st_size) > LargestProfileFile) {
        result = ReadResult::TooLarge;
    } else {
        bytes.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count > 0) {
                bytes.append(buffer, static_cast<std::size_t>(count));
                if (bytes.size() > LargestProfileFile) {
                    result = ReadResult::TooLarge;  // it grew while being read
                    break;
                }
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                result = ReadResult::Unreadable;
                break;
            }
        }
    }
    close(fd);
    return result;
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Gives a complete unnamed file a temporary name beside the file it replaces.
bool NameUnnamedFile(int fd, const std::string& path, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + TemporaryInfix + std::to_string(getpid()) + "-" + std::to_string(attempt) + TemporarySuffix;
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Puts the complete temporary file in the place of the file at `path`; where
// nothing was there, only if nothing has come there since.
bool MoveIntoPlace(const std::string& temporary, const std::string& path, bool replacing)
{
    if (replacing)
        return rename(temporary.c_str(), path.c_str()) == 0;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system without the flag: link() will not replace either.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(temporary.c_str(), path.c_str()) != 0)
        return false;
    unlink(temporary.c_str());
    return true;
}

// Replaces the regular file at `path` (or makes one where there is nothing)
// with `bytes` in one rename; false, with the old file left as it was, when
// any step fails. The new bytes are written and synced to an unnamed file
// (where the file system has them) that gets a name only once it is
// complete, so that a crash leaves nothing behind; elsewhere to a temporary
// file named from the start, which the next locked write removes if a crash
// leaves it. The new file keeps the old one's permissions and, as far as the
// player may give them, its owner and group.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    struct stat old {};
    const bool replacing = stat(path.c_str(), &old) == 0;
    mode_t mode = old.st_mode & 07777;
    if (!replacing) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temporary = path + TemporaryInfix + "XXXXXX" + TemporarySuffix;
    int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = mkostemps(temporary.data(), static_cast<int>(std::char_traits<char>::length(TemporarySuffix)), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool named = !unnamed;
    if (replacing && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid);
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (written && unnamed)
        written = named = NameUnnamedFile(fd, path, temporary);
    written = close(fd) == 0 && written;
    if (!written || !MoveIntoPlace(temporary, path, replacing)) {
        if (named)
            unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    if (const int directory = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

}  // namespace

FileKind KindAt(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileKind::Nothing : FileKind::Other;
    if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0)
        return FileKind::Other;
    return S_ISREG(status.st_mode) ? FileKind::RegularFile : FileKind::Other;
}

const std::string& ProfileFile::Bytes() const
{
    if (!bytes_) {
        std::string bytes;
        switch (ReadFileBytes(path_, bytes)) {
        case ReadResult::Read:
            bytes_ = std::move(bytes);
            break;
        case ReadResult::Missing:
            bytes_ = std::string();
            break;
        case ReadResult::Unreadable:
            throw Failure("Unable to read " + path_);
        case ReadResult::TooLarge:
            throw Failure("Unable to read " + path_ + ": it is larger than a leaderboard can be (1 MiB)");
        }
    }
    return *bytes_;
}

std::string ProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return IniValue(Bytes(), section, key).value_or(std::string(fallback));
}

void ProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    const Failure cannotWrite("Unable to write to " + path_);
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw cannotWrite;
    // The writes go onto the file as it is, so that a rewrite keeps what it
    // does not change.
    try {
        Bytes();
    } catch (const Failure&) {
        throw cannotWrite;
    }
    bytes_ = WithIniValue(*bytes_, section, key, value);
    written_ = true;
}

void ProfileFile::Flush()
{
    if (!written_)
        return;
    const Failure cannotWrite("Unable to write to " + path_);
    // Only a regular file is replaced, and only one the player may write; a
    // new file only where nothing at all stands.
    const FileKind kind = KindAt(path_);
    if (kind == FileKind::Other)
        throw cannotWrite;
    const std::string target = FileBehind(path_);
    if (kind == FileKind::RegularFile && access(target.c_str(), W_OK) != 0)
        throw cannotWrite;
    if (!ReplaceFile(target, *bytes_))
        throw cannotWrite;
    written_ = false;
}

std::string DirectoryHolding(const std::string& path)
{
    return DirectoryOf(FileBehind(path));
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const std::string target = FileBehind(path);
    const std::string prefix = NameOf(target) + TemporaryInfix;
    const std::string directoryPath = DirectoryOf(target);
    DIR* directory = opendir(directoryPath.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - 4, 4, TemporarySuffix) != 0)
            continue;
        struct stat status {};
        if (fstatat(dirfd(directory), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == geteuid())
            unlinkat(dirfd(directory), name.c_str(), 0);
    }
    closedir(directory);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The errno of the call that just failed, as an error code.
std::error_code LastError()
{
    return {errno, std::generic_category()};
}

// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the symbolic links at `path`, and those they lead to, may be
// followed (see KindAt).
bool LinksMayBeFollowed(const std::string& path)
{
    constexpr int MostLinks = 40;  // as the kernel follows at most
    std::string at = path;
    for (int link = 0; link < MostLinks; ++link) {
        struct stat status {};
        if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        struct stat folder {};
        const std::string directory = DirectoryOf(at);
        if (stat(directory.c_str(), &folder) != 0)
            return false;
        const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
        if (shared && status.st_uid != geteuid() && status.st_uid != folder.st_uid)
            return false;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(at.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        target.resize(static_cast<std::size_t>(length));
        at = target.front() == '/' ? target : directory + "/" + target;
    }
    return false;
}

// Temporary files are named <file>.pelmora-<pid>-<n>.tmp, beside the file.
const std::string TemporaryInfix = ".pelmora-";
const std::string TemporarySuffix = ".tmp";
constexpr int TemporaryNameAttempts = 100;

std::string TemporaryName(const std::string& path, int attempt)
{
    return path + TemporaryInfix + std::to_string(getpid()) + "-" + std::to_string(attempt) + TemporarySuffix;
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::error_code WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            return std::make_error_code(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(count);
    }
    return {};
}

// A file beside the one it will replace, seen by nobody until it is whole:
// an unnamed file where the file system has them, which gets its name only
// once complete, so that a crash leaves nothing behind; elsewhere a file
// named from the start, which the next locked write removes if a crash
// leaves it. Either is made as any new file is, 0666 less the umask.
struct TemporaryFile {
    UniqueFd fd;
    std::string name;  // empty while unnamed
};

std::error_code OpenTemporary(const std::string& path, TemporaryFile& temporary)
{
    temporary.fd = UniqueFd(open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (temporary.fd)
        return {};
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string name = TemporaryName(path, attempt);
        temporary.fd = UniqueFd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (temporary.fd) {
            temporary.name = name;
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

// Gives a complete unnamed file its temporary name beside the file it
// replaces.
std::error_code NameTemporary(const std::string& path, TemporaryFile& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.Get());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string name = TemporaryName(path, attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.name = name;
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

// Puts the complete temporary file in the place of the file at `path`; where
// nothing was there, only if nothing has come there since. A file system
// without RENAME_NOREPLACE takes a hard link, which will not replace either.
// One without hard links (FAT, many FUSE file systems) takes an empty file
// made with O_EXCL at the path, which the rename then replaces: a crash
// between the two leaves that empty file, with the complete temporary file
// beside it (removed at the next locked write).
std::error_code MoveIntoPlace(const std::string& temporary, const std::string& path, bool replacing)
{
    const auto renamed = [&] { return rename(temporary.c_str(), path.c_str()) == 0 ? std::error_code() : LastError(); };
    if (replacing)
        return renamed();
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return {};
    }
    if (errno == EEXIST)
        return LastError();
    UniqueFd claimed(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!claimed)
        return LastError();
    claimed.Close();
    return renamed();
}

// Writes the bytes into the temporary file, synced to disk, and names it. It
// takes the old file's permissions and, as far as the player may give them,
// its owner and group; a file system without them (FAT) gives what it has.
std::error_code FillTemporary(const std::string& path, const std::string& bytes, const struct stat* old,
                              TemporaryFile& temporary)
{
    const int fd = temporary.fd.Get();
    if (old) {
        if (old->st_uid != geteuid() || old->st_gid != getegid())
            (void)!fchown(fd, old->st_uid, old->st_gid);
        (void)!fchmod(fd, old->st_mode & 07777);
    }
    if (const std::error_code error = WriteAll(fd, bytes))
        return error;
    if (fsync(fd) != 0)
        return LastError();
    if (temporary.name.empty())
        return NameTemporary(path, temporary);
    return {};
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    Close();
}

int UniqueFd::Release() noexcept
{
    return std::exchange(fd_, -1);
}

std::error_code UniqueFd::Close() noexcept
{
    if (fd_ < 0)
        return {};
    const int fd = Release();
    return close(fd) == 0 ? std::error_code() : LastError();
}

FileKind KindAt(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileKind::Nothing : FileKind::Other;
    if (S_ISLNK(status.st_mode) && (!LinksMayBeFollowed(path) || stat(path.c_str(), &status) != 0))
        return FileKind::Other;
    return S_ISREG(status.st_mode) ? FileKind::RegularFile : FileKind::Other;
}

std::string FileBehind(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

std::string DirectoryHolding(const std::string& path)
{
    return DirectoryOf(FileBehind(path));
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit)
{
    FileRead result;
    if (KindAt(path) != FileKind::RegularFile)
        return result;
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        if (errno != ENOENT)
            result.error = LastError();
        return result;
    }
    // Checked again once open: something else may have come in its place.
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0) {
        result.error = LastError();
        return result;
    }
    if (!S_ISREG(status.st_mode))
        return result;
    if (static_cast<std::size_t>(status.st_size) > limit) {
        result.error = std::make_error_code(std::errc::file_too_large);
        return result;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            result.error = LastError();
            return result;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > limit) {  // it grew while being read
            result.error = std::make_error_code(std::errc::file_too_large);
            return result;
        }
    }
    result.bytes = std::move(bytes);
    return result;
}

std::error_code ReplaceFile(const std::string& path, const std::string& bytes)
{
    struct stat old {};
    const bool replacing = stat(path.c_str(), &old) == 0;
    TemporaryFile temporary;
    if (const std::error_code error = OpenTemporary(path, temporary))
        return error;
    std::error_code error = FillTemporary(path, bytes, replacing ? &old : nullptr, temporary);
    if (const std::error_code closed = temporary.fd.Close(); !error)
        error = closed;
    if (!error)
        error = MoveIntoPlace(temporary.name, path, replacing);
    if (error) {
        if (!temporary.name.empty())
            unlink(temporary.name.c_str());
        return error;
    }
    // The rename itself reaches the disk with the directory.
    if (const UniqueFd directory(open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); directory)
        fsync(directory.Get());
    return {};
}

void RemoveStaleTemporaryFiles(const std::string& path)
{
    const std::string target = FileBehind(path);
    const std::string prefix = NameOf(target) + TemporaryInfix;
    const UniqueDir directory(opendir(DirectoryOf(target).c_str()));
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + TemporarySuffix.size() || name.compare(0, prefix.size(), prefix) != 0
            || name.compare(name.size() - TemporarySuffix.size(), TemporarySuffix.size(), TemporarySuffix) != 0)
            continue;
        struct stat status {};
        if (fstatat(dirfd(directory.get()), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(dirfd(directory.get()), name.c_str(), 0);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <tuple>
#include <utility>
#include <vector>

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

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the folder part of `path`, relative to `folder` (AT_FDCWD for the
// current directory), for looking up names in it.
UniqueFd OpenFolderOf(int folder, const std::string& path)
{
    return UniqueFd(openat(folder, DirectoryOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Temporary files are named <file>.pelmora-<pid>-<n>.tmp, beside the file;
// an old file set aside while it is replaced, <file>.pelmora-<pid>-<n>.old.
const std::string TemporaryInfix = ".pelmora-";
const std::string TemporarySuffix = ".tmp";
const std::string SetAsideSuffix = ".old";
constexpr int TemporaryNameAttempts = 100;

std::string TemporaryName(const std::string& name, int attempt, const std::string& suffix = TemporarySuffix)
{
    return name + TemporaryInfix + std::to_string(getpid()) + "-" + std::to_string(attempt) + suffix;
}

// Whether `entry` is a name the replaces of `name` give, ending in `suffix`.
bool IsTemporaryName(const std::string& entry, const std::string& name, const std::string& suffix)
{
    const std::string prefix = name + TemporaryInfix;
    return entry.size() > prefix.size() + suffix.size() && entry.compare(0, prefix.size(), prefix) == 0
           && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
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

std::error_code OpenTemporary(const FilePlace& place, TemporaryFile& temporary)
{
    temporary.fd = UniqueFd(openat(place.Folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (temporary.fd)
        return {};
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string name = TemporaryName(place.Name(), attempt);
        temporary.fd = UniqueFd(
            openat(place.Folder(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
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
std::error_code NameTemporary(const FilePlace& place, TemporaryFile& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd.Get());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const std::string name = TemporaryName(place.Name(), attempt);
        if (linkat(AT_FDCWD, self.c_str(), place.Folder(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.name = name;
            return {};
        }
        if (errno != EEXIST)
            return LastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

// Replaces the file where a rename will not replace one (FAT through
// fusefat 0.3 says EEXIST): the old file is set aside under a name of its
// own, the temporary file takes the name, and the old one goes. Should the
// name not be taken, the old file goes back. A write cut short between the
// two renames leaves the old file set aside, and the next locked write or
// start-up puts it back (TidyAfterCutShortWrites).
std::error_code ReplaceBySettingAside(const FilePlace& place, const std::string& temporary)
{
    const int folder = place.Folder();
    const char* const name = place.Name().c_str();
    std::string aside;
    for (int attempt = 0; attempt < TemporaryNameAttempts && aside.empty(); ++attempt) {
        const std::string candidate = TemporaryName(place.Name(), attempt, SetAsideSuffix);
        if (renameat(folder, name, folder, candidate.c_str()) == 0)
            aside = candidate;
        else if (errno != EEXIST)
            return LastError();
    }
    if (aside.empty())
        return std::make_error_code(std::errc::file_exists);
    if (renameat(folder, temporary.c_str(), folder, name) != 0) {
        const std::error_code error = LastError();
        renameat(folder, aside.c_str(), folder, name);
        return error;
    }
    unlinkat(folder, aside.c_str(), 0);
    return {};
}

// Puts the complete temporary file in the place of the file; where nothing
// was there, only if nothing has come there since. A file system without
// RENAME_NOREPLACE takes a hard link, which will not replace either. One
// without hard links (FAT, many FUSE file systems) takes an empty file made
// with O_EXCL at the name, which the rename then replaces (or, where a rename
// replaces nothing, which is set aside as an old file is): a crash between
// the two leaves that empty file, with the complete temporary file beside it
// (removed at the next locked write). A failure takes the empty file away.
std::error_code MoveIntoPlace(const FilePlace& place, const std::string& temporary, bool replacing)
{
    const int folder = place.Folder();
    const char* const name = place.Name().c_str();
    const auto renamed = [&] {
        return renameat(folder, temporary.c_str(), folder, name) == 0 ? std::error_code() : LastError();
    };
    if (replacing) {
        const std::error_code error = renamed();
        if (error == std::errc::file_exists)
            return ReplaceBySettingAside(place, temporary);
        return error;
    }
    if (renameat2(folder, temporary.c_str(), folder, name, RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    if (linkat(folder, temporary.c_str(), folder, name, 0) == 0) {
        unlinkat(folder, temporary.c_str(), 0);
        return {};
    }
    if (errno == EEXIST)
        return LastError();
    UniqueFd claimed(openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!claimed)
        return LastError();
    std::error_code error = claimed.Close();
    if (!error)
        error = renamed();
    if (error == std::errc::file_exists)
        error = ReplaceBySettingAside(place, temporary);
    if (error)
        unlinkat(folder, name, 0);
    return error;
}

// Writes the bytes into the temporary file, synced to disk, and names it. It
// takes the old file's permissions and, as far as the player may give them,
// its owner and group; a file system without them (FAT) gives what it has.
std::error_code FillTemporary(const FilePlace& place, const std::string& bytes, const struct stat* old,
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
        return NameTemporary(place, temporary);
    return {};
}

// The rename itself reaches the disk with the folder. A folder the player
// may not read (rights -wx) cannot be synced; a file system that cannot sync
// a folder says EINVAL.
std::error_code SyncFolder(const FilePlace& place)
{
    UniqueFd folder = place.OpenFolder();
    if (!folder)
        return {};
    if (fsync(folder.Get()) != 0 && errno != EINVAL)
        return LastError();
    return folder.Close();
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

bool LinkMayBeFollowed(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned player)
{
    const bool shared = (folderMode & S_ISVTX) && (folderMode & S_IWOTH);
    return !shared || linkOwner == player || linkOwner == folderOwner;
}

FilePlace::FilePlace(std::string path) : path_(std::move(path)), name_(NameOf(path_))
{
    folder_ = OpenFolderOf(AT_FDCWD, path_);
    if (!folder_) {
        folderError_ = LastError();
        return;
    }
    constexpr int MostLinks = 40;  // as the kernel follows at most
    for (int link = 0; link <= MostLinks; ++link) {
        // The link itself, opened without following it, so that its owner
        // and its target are those of one and the same link.
        const UniqueFd at(openat(folder_.Get(), name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!at || fstat(at.Get(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            // What a link leads to must be there: a dangling link is no
            // place for a new file.
            refused_ = link > 0 && !at;
            return;
        }
        struct stat folder {};
        if (link == MostLinks || fstat(folder_.Get(), &folder) != 0
            || !LinkMayBeFollowed(folder.st_mode, folder.st_uid, status.st_uid, geteuid()))
            break;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlinkat(at.Get(), "", target.data(), target.size());
        if (length <= 0)
            break;
        target.resize(static_cast<std::size_t>(length));
        UniqueFd next = OpenFolderOf(folder_.Get(), target);
        name_ = NameOf(target);
        if (!next || name_.empty() || name_ == "." || name_ == "..")
            break;
        folder_ = std::move(next);
    }
    refused_ = true;
}

FileKind FilePlace::Kind() const
{
    if (!folder_)
        return folderError_ == std::errc::no_such_file_or_directory ? FileKind::Nothing : FileKind::Other;
    if (refused_)
        return FileKind::Other;
    struct stat status {};
    if (fstatat(folder_.Get(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileKind::Nothing : FileKind::Other;
    return S_ISREG(status.st_mode) ? FileKind::RegularFile : FileKind::Other;
}

UniqueFd FilePlace::OpenFolder() const
{
    if (!folder_)
        return UniqueFd();
    return UniqueFd(openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileRead ReadRegularFile(const FilePlace& place, std::size_t limit)
{
    FileRead result;
    result.kind = place.Kind();
    if (result.kind != FileKind::RegularFile)
        return result;
    const UniqueFd fd(openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            result.kind = FileKind::Nothing;
        else if (errno == ELOOP)  // a link came in its place
            result.kind = FileKind::Other;
        else
            result.error = LastError();
        return result;
    }
    // Checked again once open: something else may have come in its place.
    struct stat status {};
    if (fstat(fd.Get(), &status) != 0) {
        result.error = LastError();
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.kind = FileKind::Other;
        return result;
    }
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

std::error_code ReplaceFile(const FilePlace& place, const std::string& bytes)
{
    if (place.Folder() < 0)
        return place.FolderError();
    const FileKind kind = place.Kind();
    if (kind == FileKind::Other)
        return std::make_error_code(std::errc::file_exists);
    struct stat old {};
    const bool replacing = kind == FileKind::RegularFile;
    if (replacing) {
        if (fstatat(place.Folder(), place.Name().c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
            return LastError();
        if (faccessat(place.Folder(), place.Name().c_str(), W_OK, 0) != 0)
            return LastError();
    }
    TemporaryFile temporary;
    if (const std::error_code error = OpenTemporary(place, temporary))
        return error;
    std::error_code error = FillTemporary(place, bytes, replacing ? &old : nullptr, temporary);
    if (const std::error_code closed = temporary.fd.Close(); !error)
        error = closed;
    if (!error)
        error = MoveIntoPlace(place, temporary.name, replacing);
    if (error) {
        if (!temporary.name.empty())
            unlinkat(place.Folder(), temporary.name.c_str(), 0);
        return error;
    }
    return SyncFolder(place);
}

void TidyAfterCutShortWrites(const FilePlace& place)
{
    UniqueFd folder = place.OpenFolder();
    if (!folder)
        return;  // a folder the player may not read: nothing can be found there
    const UniqueDir directory(fdopendir(folder.Get()));
    if (!directory)
        return;
    folder.Release();  // the stream owns it now
    const int at = dirfd(directory.get());
    // The player's own temporary files and set-aside old files, the newest
    // old file first. A file system that keeps no owners shows one for every
    // file, the folder's (fusefat, mounted by the player, shows root).
    struct stat folderStatus {};
    const uid_t folderOwner = fstat(at, &folderStatus) == 0 ? folderStatus.st_uid : geteuid();
    std::vector<std::string> temporaries;
    std::vector<std::pair<timespec, std::string>> asides;
    while (const dirent* entry = readdir(directory.get())) {
        const std::string name = entry->d_name;
        const bool temporary = IsTemporaryName(name, place.Name(), TemporarySuffix);
        if (!temporary && !IsTemporaryName(name, place.Name(), SetAsideSuffix))
            continue;
        struct stat status {};
        if (fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
            || (status.st_uid != geteuid() && status.st_uid != folderOwner))
            continue;
        if (temporary)
            temporaries.push_back(name);
        else
            asides.emplace_back(status.st_mtim, name);
    }
    std::sort(asides.begin(), asides.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.tv_sec, a.first.tv_nsec) > std::tie(b.first.tv_sec, b.first.tv_nsec);
    });
    if (!asides.empty() && place.Kind() == FileKind::Nothing
        && renameat(at, asides.front().second.c_str(), place.Folder(), place.Name().c_str()) == 0)
        asides.erase(asides.begin());
    for (const std::string& name : temporaries)
        unlinkat(at, name.c_str(), 0);
    for (const auto& aside : asides)
        unlinkat(at, aside.second.c_str(), 0);
}

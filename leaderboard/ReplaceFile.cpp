// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace {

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

}  // namespace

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

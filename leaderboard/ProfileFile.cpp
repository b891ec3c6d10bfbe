#include "ProfileFile.h"

#include "common/Failure.h"
#include "IniText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <string>

namespace {

enum class ReadResult { Read, Missing, Failed };

// Reads a regular file's bytes. A directory, a device or a pipe of that name
// reads as missing; a blocking pipe is never waited on.
ReadResult ReadFileBytes(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat status {};
    ReadResult result = ReadResult::Read;
    if (fstat(fd, &status) != 0) {
        result = ReadResult::Failed;
    } else if (!S_ISREG(status.st_mode)) {
        result = ReadResult::Missing;
    } else {
        bytes.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count > 0) {
                bytes.append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                result = ReadResult::Failed;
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

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the bytes of the file at `path` live: a symbolic link is followed (a
// dangling one to the file it names), so that replacing the file keeps the link.
std::string LinkTarget(std::string path)
{
    for (int hops = 0; hops < 16; ++hops) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof link))
            break;
        std::string target(link, static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    return path;
}

// The permissions of the new file: the old one's, or the usual for a first one.
mode_t ModeFor(const std::string& path)
{
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives a complete unnamed file a temporary name beside the file it replaces.
bool NameUnnamedFile(int fd, const std::string& path, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Replaces the file at `path` with `bytes` in one rename; false, with the old
// file left as it was, when any step fails. The new bytes are written and
// synced to an unnamed file (where the file system has them) that gets a name
// only once it is complete, so that a crash leaves nothing behind; elsewhere
// to a temporary file named from the start.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    const mode_t mode = ModeFor(path);
    std::string temporary = path + ".XXXXXX";
    int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool named = !unnamed;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (written && unnamed)
        written = named = NameUnnamedFile(fd, path, temporary);
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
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

std::string ProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::string bytes;
    if (unflushed_)
        bytes = *unflushed_;
    else if (ReadFileBytes(path_, bytes) != ReadResult::Read)
        return std::string(fallback);
    return IniValue(bytes, section, key).value_or(std::string(fallback));
}

void ProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    const Failure cannotWrite("Unable to write to " + path_);
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw cannotWrite;
    if (!unflushed_) {
        // The writes go onto the file as it is now, so that a rewrite keeps
        // what it does not change.
        std::string bytes;
        const ReadResult result = ReadFileBytes(path_, bytes);
        if (result == ReadResult::Failed)
            throw cannotWrite;
        unflushed_ = result == ReadResult::Read ? bytes : std::string();
    }
    unflushed_ = WithIniValue(*unflushed_, section, key, value);
}

void ProfileFile::Flush()
{
    if (!unflushed_)
        return;
    if (!ReplaceFile(LinkTarget(path_), *unflushed_))
        throw Failure("Unable to write to " + path_);
    unflushed_.reset();
}

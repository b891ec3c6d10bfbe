// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program (LD_PRELOAD), makes its system fail as a real one
// can, as PELMORA_FAULT says:
//   no-tmpfile         a file system without unnamed temporary files, as
//                      vfat and some network file systems are: every open
//                      with O_TMPFILE fails with EOPNOTSUPP.
//   unreadable-folder  folders the player may write into but not read
//                      (rights -wx), as root sees none: opening a folder for
//                      reading fails with EACCES (looking names up in it,
//                      O_PATH, still works).
//   no-converter       no character converter can be had (glibc's gconv
//                      module missing or unreadable): iconv_open fails with
//                      EINVAL.
//   swap-link:NAME     another process swaps a file for a link (or a pipe)
//                      between a look and an open: the first open of
//                      bomb.ini that is not O_PATH first renames NAME (a
//                      link or a pipe the test made) over it.
//   no-links           a file system without hard links (FAT): linkat fails
//                      with EPERM.
//   no-rename-over     a file system whose rename replaces no file (FAT
//                      through fusefat 0.3): a rename to a name that is
//                      taken fails with EEXIST, and renameat2's flags with
//                      EINVAL.
//   nfs-locks          flock as the Linux NFS client makes it, a whole-file
//                      POSIX lock: a folder takes none, an exclusive lock
//                      needs a descriptor open for writing and a shared one
//                      a descriptor open for reading (else EBADF).
//   no-locks           a file system without locks (an NFS mount whose lock
//                      daemon does not answer): flock fails with ENOLCK.
//   no-noreplace       a file system without RENAME_NOREPLACE whose rename
//                      still replaces a file (many FUSE file systems):
//                      renameat2's flags fail with EINVAL.
//   slow-rename        a network file system's round trip: every rename
//                      takes 50 ms.
//   short-writes       a file system that writes less than it is given (as
//                      FUSE and network file systems may): a write to a
//                      regular file writes half of its bytes (rounded up).
//   interrupted        a signal that comes in the middle of a call: every
//                      other read from and write to a regular file fails
//                      with EINTR, having done nothing.
//   names-taken        files left by an earlier game of the same process id:
//                      a temporary or set-aside name ending in -0.tmp or
//                      -0.old is taken (a new file, a link or a rename to it
//                      fails with EEXIST).
//   no-renameat2       a kernel or a sandbox's system call filter without
//                      renameat2: it fails with ENOSYS.
//   failing-rename     a disk that fails, or a network file system that lost
//                      its server, at the last step: renaming a temporary
//                      file (a name ending in .tmp) fails with EIO.
//   failing-close      a network file system that reports at close a write
//                      it could not finish: closing a regular file opened
//                      for writing fails with EIO (the descriptor is closed
//                      all the same, as Linux does).
//   failing-folder-sync  syncing a folder fails with EIO.
//   failing-read       a bad sector: reading bomb.ini fails with EIO.
// Several faults at once are separated by commas.
//
// With PELMORA_FS_LOG=FILE it also appends to FILE, a line a call, what the
// program does to the files of the directory it started in, so that a test
// can rebuild every state a power cut could leave there:
//   tmpfile INO            an unnamed file made (O_TMPFILE)
//   open INO NAME          a file opened for writing (made, where NAME was
//                          free)
//   write INO OFFSET HEX   bytes written to a file
//   fsync INO              a file synced (fdatasync too)
//   fsync .                the directory synced
//   link INO NAME          a file given a name
//   rename FROM TO
//   unlink NAME
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

bool Fault(const char* name)
{
    static const char* const faults = std::getenv("PELMORA_FAULT");
    const std::size_t length = std::strlen(name);
    for (const char* fault = faults; fault && *fault;) {
        const char* const end = std::strchr(fault, ',');
        const std::size_t size = end ? static_cast<std::size_t>(end - fault) : std::strlen(fault);
        if (size == length && std::strncmp(fault, name, length) == 0)
            return true;
        fault = end ? end + 1 : nullptr;
    }
    return false;
}

// The log of PELMORA_FS_LOG and the directory whose files it follows (the
// current one at the first call); no log without it.
struct FileSystemLog {
    int fd = -1;
    dev_t device = 0;
    ino_t directory = 0;
};

const FileSystemLog& Log()
{
    static const FileSystemLog log = [] {
        FileSystemLog opened;
        const char* const path = std::getenv("PELMORA_FS_LOG");
        struct stat here {};
        if (!path || stat(".", &here) != 0)
            return opened;
        // Not through this file's own open, which would log it.
        opened.fd = static_cast<int>(
            syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        opened.device = here.st_dev;
        opened.directory = here.st_ino;
        return opened;
    }();
    return log;
}

bool Logging()
{
    return Log().fd >= 0;
}

// Whether `name` relative to `folder` is an entry of the followed directory.
bool Followed(int folder, const char* name)
{
    if (std::strchr(name, '/'))
        return false;
    struct stat status {};
    if ((folder == AT_FDCWD ? stat(".", &status) : fstat(folder, &status)) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_dev == Log().device && status.st_ino == Log().directory;
}

void LogLine(const std::string& line)
{
    const std::string whole = line + "\n";
    (void)!syscall(SYS_write, Log().fd, whole.data(), whole.size());
}

// The files of the followed directory open for writing, by descriptor: their
// inode numbers, 0 for none.
constexpr int MostTracked = 4096;
ino_t tracked[MostTracked];

ino_t Tracked(int fd)
{
    return fd >= 0 && fd < MostTracked ? tracked[fd] : 0;
}

void LogOpen(int fd, int folder, const char* path, int flags)
{
    struct stat file {};
    if (fd < 0 || fd >= MostTracked || !Logging() || !Followed(folder, path) || fstat(fd, &file) != 0
        || !S_ISREG(file.st_mode) || (flags & O_ACCMODE) == O_RDONLY)
        return;
    tracked[fd] = file.st_ino;
    if ((flags & O_TMPFILE) == O_TMPFILE)
        LogLine("tmpfile " + std::to_string(file.st_ino));
    else
        LogLine("open " + std::to_string(file.st_ino) + " " + path);
}

// Whether the name is one an earlier game of this process id left (the
// fault names-taken).
bool Taken(const char* path)
{
    if (!Fault("names-taken"))
        return false;
    const std::size_t length = std::strlen(path);
    return length > 6 && (std::strcmp(path + length - 6, "-0.tmp") == 0 || std::strcmp(path + length - 6, "-0.old") == 0);
}

// Whether the call on `fd` is one the fault interrupted fails now, before
// it does anything (every other call on a regular file).
bool Interrupted(int fd)
{
    static bool next = true;
    struct stat file {};
    if (!Fault("interrupted") || fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    next = !next;
    if (next)
        return false;
    errno = EINTR;
    return true;
}

// Whether a regular file's descriptor is open for writing.
bool WritableFile(int fd)
{
    struct stat file {};
    return fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

// Whether the rename of `from` is one the fault failing-rename fails.
bool RenameFails(const char* from)
{
    const std::size_t length = std::strlen(from);
    if (!Fault("failing-rename") || length < 4 || std::strcmp(from + length - 4, ".tmp") != 0)
        return false;
    errno = EIO;
    return true;
}

// Whether `fd` is open on a file named bomb.ini.
bool OnLeaderboard(int fd)
{
    char path[4096];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(self.c_str(), path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    const char* const slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, "bomb.ini") == 0;
}

// Fails the open as the fault says; false to let it through.
bool Refused(int folder, const char* path, int flags)
{
    if (Fault("no-tmpfile") && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return true;
    }
    if ((flags & O_CREAT) && (flags & O_EXCL) && Taken(path)) {
        errno = EEXIST;
        return true;
    }
    const bool forReading = (flags & O_DIRECTORY) && !(flags & O_PATH) && (flags & O_TMPFILE) != O_TMPFILE;
    if (Fault("unreadable-folder") && forReading) {
        errno = EACCES;
        return true;
    }
    // Only bomb.ini in the current folder, where the test made its link: a
    // fault in the program that opened another folder's must not move the
    // link there.
    static bool swapped = false;
    const char* const fault = std::getenv("PELMORA_FAULT");
    struct stat opened {};
    struct stat current {};
    if (fault && std::strncmp(fault, "swap-link:", 10) == 0 && !swapped && !(flags & O_PATH)
        && std::strcmp(path, "bomb.ini") == 0 && stat(".", &current) == 0
        && (folder == AT_FDCWD || (fstat(folder, &opened) == 0 && opened.st_dev == current.st_dev
                                   && opened.st_ino == current.st_ino))) {
        swapped = true;
        renameat(folder, fault + 10, folder, path);
    }
    return false;
}

template <typename Open>
int OpenUnlessRefused(const char* name, int folder, const char* path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
    if (Refused(folder, path, flags))
        return -1;
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
    int fd;
    if constexpr (std::is_same_v<Open, int (*)(int, const char*, int, ...)>)
        fd = next(folder, path, flags, mode);
    else
        fd = next(path, flags, mode);
    const int error = errno;
    LogOpen(fd, folder, path, flags);
    errno = error;
    return fd;
}

// Logs a sync of `fd` that succeeded; gives the sync's result.
int LoggedSync(int result, int fd)
{
    struct stat file {};
    if (result == 0 && Logging() && fstat(fd, &file) == 0 && file.st_dev == Log().device) {
        if (S_ISDIR(file.st_mode) && file.st_ino == Log().directory)
            LogLine("fsync .");
        else if (S_ISREG(file.st_mode))
            LogLine("fsync " + std::to_string(file.st_ino));
    }
    return result;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

}  // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenUnlessRefused<OpenFunction>("open", AT_FDCWD, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenUnlessRefused<OpenFunction>("open64", AT_FDCWD, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenUnlessRefused<OpenAtFunction>("openat", folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = OpenUnlessRefused<OpenAtFunction>("openat64", folder, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" iconv_t iconv_open(const char* to, const char* from)
{
    if (Fault("no-converter")) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    static const auto next = reinterpret_cast<iconv_t (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "iconv_open"));
    return next(to, from);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    if (Fault("no-links")) {
        errno = EPERM;
        return -1;
    }
    if (Taken(to)) {
        errno = EEXIST;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(
        dlsym(RTLD_NEXT, "linkat"));
    const int result = next(fromFolder, from, toFolder, to, flags);
    struct stat file {};
    if (result == 0 && Logging() && Followed(toFolder, to) && fstatat(toFolder, to, &file, AT_SYMLINK_NOFOLLOW) == 0)
        LogLine("link " + std::to_string(file.st_ino) + " " + to);
    return result;
}

extern "C" int flock(int fd, int operation)
{
    if (Fault("no-locks") && !(operation & LOCK_UN)) {
        errno = ENOLCK;
        return -1;
    }
    if (Fault("nfs-locks") && !(operation & LOCK_UN)) {
        struct stat file {};
        const int access = fcntl(fd, F_GETFL) & O_ACCMODE;
        const bool carries = (operation & LOCK_EX) ? access != O_RDONLY : access != O_WRONLY;
        if (fstat(fd, &file) != 0 || S_ISDIR(file.st_mode) || !carries) {
            errno = EBADF;
            return -1;
        }
    }
    static const auto next = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    return next(fd, operation);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (Fault("slow-rename"))
        usleep(50000);
    struct stat taken {};
    if (Fault("no-rename-over") && (Taken(to) || fstatat(toFolder, to, &taken, AT_SYMLINK_NOFOLLOW) == 0)) {
        errno = EEXIST;
        return -1;
    }
    if (RenameFails(from))
        return -1;
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*)>(
        dlsym(RTLD_NEXT, "renameat"));
    const int result = next(fromFolder, from, toFolder, to);
    if (result == 0 && Logging() && Followed(toFolder, to))
        LogLine(std::string("rename ") + from + " " + to);
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if (Fault("no-renameat2")) {
        errno = ENOSYS;
        return -1;
    }
    if (Fault("no-noreplace") && flags != 0) {
        errno = EINVAL;
        return -1;
    }
    if (Fault("no-rename-over")) {
        if (flags != 0) {
            errno = EINVAL;
            return -1;
        }
        return renameat(fromFolder, from, toFolder, to);
    }
    if (RenameFails(from))
        return -1;
    if (Fault("slow-rename"))
        usleep(50000);
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned int)>(
        dlsym(RTLD_NEXT, "renameat2"));
    const int result = next(fromFolder, from, toFolder, to, flags);
    if (result == 0 && Logging() && Followed(toFolder, to))
        LogLine(std::string("rename ") + from + " " + to);
    return result;
}

extern "C" int unlinkat(int folder, const char* path, int flags)
{
    static const auto next = reinterpret_cast<int (*)(int, const char*, int)>(dlsym(RTLD_NEXT, "unlinkat"));
    const int result = next(folder, path, flags);
    if (result == 0 && Logging() && Followed(folder, path))
        LogLine(std::string("unlink ") + path);
    return result;
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (Interrupted(fd))
        return -1;
    struct stat status {};
    if (Fault("short-writes") && count > 1 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        count = (count + 1) / 2;
    const ino_t file = Tracked(fd);
    const off_t offset = file ? lseek(fd, 0, SEEK_CUR) : 0;
    const ssize_t written = next(fd, bytes, count);
    if (file && written > 0) {
        const int error = errno;
        static const char digits[] = "0123456789abcdef";
        std::string line = "write " + std::to_string(file) + " " + std::to_string(offset) + " ";
        for (ssize_t k = 0; k < written; ++k) {
            const auto byte = static_cast<const unsigned char*>(bytes)[k];
            line += digits[byte >> 4];
            line += digits[byte & 15];
        }
        LogLine(line);
        errno = error;
    }
    return written;
}

extern "C" ssize_t read(int fd, void* bytes, size_t count)
{
    static const auto next = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    if (Interrupted(fd))
        return -1;
    if (Fault("failing-read") && OnLeaderboard(fd)) {
        errno = EIO;
        return -1;
    }
    return next(fd, bytes, count);
}

extern "C" int fsync(int fd)
{
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat file {};
    if (Fault("failing-folder-sync") && fstat(fd, &file) == 0 && S_ISDIR(file.st_mode)) {
        errno = EIO;
        return -1;
    }
    return LoggedSync(next(fd), fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return LoggedSync(next(fd), fd);
}

extern "C" int close(int fd)
{
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    if (fd >= 0 && fd < MostTracked)
        tracked[fd] = 0;
    const bool fails = Fault("failing-close") && WritableFile(fd);
    const int result = next(fd);
    if (fails && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

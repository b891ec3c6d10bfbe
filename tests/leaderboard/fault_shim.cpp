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
//   swap-link:NAME     another process swaps a file for a link between a
//                      look and an open: the first open of bomb.ini that is
//                      not O_PATH first renames NAME (a link the test made)
//                      over it.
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
//   slow-rename        a network file system's round trip: every rename
//                      takes 50 ms.
// Several faults at once are separated by commas.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <iconv.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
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

// Fails the open as the fault says; false to let it through.
bool Refused(int folder, const char* path, int flags)
{
    if (Fault("no-tmpfile") && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return true;
    }
    const bool forReading = (flags & O_DIRECTORY) && !(flags & O_PATH) && (flags & O_TMPFILE) != O_TMPFILE;
    if (Fault("unreadable-folder") && forReading) {
        errno = EACCES;
        return true;
    }
    static bool swapped = false;
    const char* const fault = std::getenv("PELMORA_FAULT");
    const char* const base = std::strrchr(path, '/');
    if (fault && std::strncmp(fault, "swap-link:", 10) == 0 && !swapped && !(flags & O_PATH)
        && std::strcmp(base ? base + 1 : path, "bomb.ini") == 0) {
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
    if constexpr (std::is_same_v<Open, int (*)(int, const char*, int, ...)>)
        return next(folder, path, flags, mode);
    else
        return next(path, flags, mode);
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
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(dlsym(RTLD_NEXT, "linkat"));
    return next(fromFolder, from, toFolder, to, flags);
}

extern "C" int flock(int fd, int operation)
{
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
    if (Fault("no-rename-over") && fstatat(toFolder, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    return next(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    if (Fault("no-rename-over")) {
        if (flags != 0) {
            errno = EINVAL;
            return -1;
        }
        return renameat(fromFolder, from, toFolder, to);
    }
    if (Fault("slow-rename"))
        usleep(50000);
    static const auto next =
        reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned int)>(dlsym(RTLD_NEXT, "renameat2"));
    return next(fromFolder, from, toFolder, to, flags);
}

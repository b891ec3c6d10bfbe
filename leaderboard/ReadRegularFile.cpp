// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks the kind by name, opens the file, checks the open descriptor, then reads up to 64 KiB at
// a time until the end. `bytes` is set only once the end is reached, so a failure midway gives its
// error and no partial content.
FileRead ReadRegularFile(const FilePlace& place, std::size_t limit)
{
    FileRead result;
    result.kind = place.Kind();
    if (result.kind != FileKind::RegularFile)
        return result;
    // Should a pipe have come there since the check, O_NONBLOCK keeps the open from waiting for a
    // writer; O_NOFOLLOW turns a link into ELOOP.
    const UniqueFd fd(openat(place.Folder(), place.Name().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        // Deleted since the check: the same as never there, not an error.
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
        // An empty file ends at once and gives an empty string, which differs from no bytes at
        // all.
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

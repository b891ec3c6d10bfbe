// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <cerrno>
#include <memory>
#include <system_error>

// The errno of the call that just failed, as an error code: the file-system
// work keeps each failure's cause so.
inline std::error_code LastError()
{
    return {errno, std::generic_category()};
}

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

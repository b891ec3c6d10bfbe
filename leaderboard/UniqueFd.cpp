// SPDX-License-Identifier: GPL-3.0-or-later
#include "UniqueFd.h"

#include <unistd.h>

#include <utility>

// Passes a descriptor from owner to owner and closes it at most once, -1 meaning that none is
// held.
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
    // Given up first: Linux frees the number even when close fails, so it must not be closed
    // again.
    const int fd = Release();
    return close(fd) == 0 ? std::error_code() : LastError();
}

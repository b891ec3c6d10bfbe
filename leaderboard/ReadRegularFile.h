// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilePlace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

// Reads the regular file at `place`, at most `limit` bytes of it. Gives no
// bytes and no error when no regular file is there (`kind` says what is):
// anything else is never opened, so a pipe or a device cannot block or be
// disturbed. A larger file gives std::errc::file_too_large; a file that
// cannot be read, the reason.
struct FileRead {
    std::optional<std::string> bytes;
    std::error_code error;
    FileKind kind = FileKind::Nothing;
};
FileRead ReadRegularFile(const FilePlace& place, std::size_t limit);

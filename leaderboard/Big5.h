// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// bomb.ini holds its names in Big5 (code page 950); everything shown is UTF-8.

// Decodes Big5 for display; a byte that is not part of a Big5 character shows
// as U+FFFD.
std::string Big5ToUtf8(std::string_view big5);

// UTF-8 encoded as Big5: the bytes when every character has a Big5 form;
// else `failedAt`, the first byte of the first character that has none. When
// the converter itself cannot be had or fails (glibc's CP950 module missing
// or unreadable), `converterError` says why, and no character is to blame.
struct Big5Encoding {
    std::optional<std::string> bytes;
    std::size_t failedAt = 0;
    std::error_code converterError;
};
Big5Encoding Utf8ToBig5(std::string_view utf8);

// How many bytes the character at `pos` takes: 2 for a Big5 lead byte followed
// by a valid trail byte, else 1. A trail byte can look like '[', ']', '\' or a
// letter, so byte-wise parsing goes by characters.
std::size_t Big5CharacterLength(std::string_view text, std::size_t pos);

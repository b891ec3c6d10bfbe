// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// INI text as raw bytes. A line "[name]" opens a section; a line "key=value"
// sets a key in the section above it. Reading is lenient: section and key names
// match regardless of ASCII letter case, blanks around names and values are
// ignored, as are NUL bytes before a line's first character; CR LF, LF or CR
// alone ends a line; a byte-order mark before the first line is skipped (and
// kept); and lines that are neither (comments, junk) are skipped. The first
// of duplicate sections or keys counts. Big5 characters are never split, so
// a trail byte that looks like ']' or a letter is no syntax and is never
// folded.

// The value of `key` in `section`; nothing when the section or the key is
// missing.
std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key);

// The text with `key` in `section` set to `value`: an existing key gets the new
// value in place, a missing key is added at the end of its section, a missing
// section at the end of the text. Every other byte stays as it was; new lines
// end as the text's first line does (CR LF in a text without one).
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

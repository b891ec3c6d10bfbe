// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// What the game knows of a single character: where it ends in UTF-8, whether
// it would act on the text around it, and its name.

// The code point of the UTF-8 character at `pos`; `length` is set to its
// bytes (1 for a byte that starts no whole character, taken as it is).
char32_t Utf8CodePointAt(std::string_view utf8, std::size_t pos, std::size_t& length);

// The C0 control characters and DEL, which a name may not hold and the
// leaderboard shows as their pictures.
bool IsControl(char32_t code);

// Characters that change the text around them or show nothing: C1 controls,
// bidirectional marks, embeddings, overrides and isolates, and the invisible
// formatting characters.
bool IsInvisible(char32_t code);

// "U+202E".
std::string CodePointName(char32_t code);

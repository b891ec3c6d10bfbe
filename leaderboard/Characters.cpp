// SPDX-License-Identifier: GPL-3.0-or-later
#include "Characters.h"

#include <cstdio>

// Decodes one UTF-8 character by its lead byte and sorts code points by fixed ranges; the caller
// advances by the length handed back, which is at least 1.
char32_t Utf8CodePointAt(std::string_view utf8, std::size_t pos, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (pos + length > utf8.size())
        length = 1;
    if (length == 1)
        return lead;
    // The shift leaves the lead byte's payload bits: E7 84 A1 has length 3, mask 0x0F, and builds
    // 7, 0x1C4, then 0x7121.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    return code;
}

bool IsControl(char32_t code)
{
    return code < 0x20 || code == 0x7F;
}

bool IsInvisible(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || (code >= 0x200B && code <= 0x200F)
           || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF
           || (code >= 0xFFF9 && code <= 0xFFFB);
}

std::string CodePointName(char32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

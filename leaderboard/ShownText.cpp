// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

#include "Big5.h"
#include "Characters.h"
#include "LeaderboardEntry.h"

#include <algorithm>
#include <string_view>

namespace {

// The picture of a C0 control character or DEL (U+2400 to U+2421), in UTF-8.
std::string ControlPicture(char32_t code)
{
    return std::string("\xE2\x90") + static_cast<char>(0x80 + (code == 0x7F ? 0x21 : code));
}

}  // namespace

std::string DisplayedText(const std::string& big5)
{
    // A Big5 character takes at most two bytes: the start of a long text is
    // enough to show it, and to know there is more.
    const std::string utf8 = Big5ToUtf8(std::string_view(big5).substr(0, 2 * (LongestName + 1)));
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        if (characters == LongestName) {
            shown += "…";
            break;
        }
        const char32_t code = Utf8CodePointAt(utf8, pos, length);
        if (IsControl(code))
            shown += ControlPicture(code);
        else if (IsInvisible(code))
            shown += "\\u" + CodePointName(code).substr(2);
        else
            shown.append(utf8, pos, length);
        ++characters;
    }
    return shown;
}

std::string ShortenedInTheMiddle(const std::string& utf8)
{
    const auto starts = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    if (static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), starts)) <= LongestName)
        return utf8;
    // The bytes of the first `kept` characters, and those of the last.
    const std::size_t kept = (LongestName - 1) / 2;
    std::size_t front = 0;
    for (std::size_t seen = 0; seen < kept || !starts(utf8[front]); ++front)
        seen += starts(utf8[front]);
    std::size_t back = utf8.size();
    for (std::size_t seen = 0; seen < kept;)
        seen += starts(utf8[--back]);
    return utf8.substr(0, front) + "…" + utf8.substr(back);
}

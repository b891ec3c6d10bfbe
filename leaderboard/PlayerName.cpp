// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerName.h"

#include "Big5.h"
#include "Characters.h"
#include "LeaderboardEntry.h"

#include <optional>

namespace {

// Trims spaces only and gives a view into `text`, not a copy: for "  Al " first is 2 and the last
// non-blank 3, so two characters stay.
std::string_view WithoutBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text ends here; substr(npos) would throw.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Only `problem` is checked, so a converter error lets the answer through; it shows in
// `converterError` when the name is encoded.
TextQuestion NameQuestion()
{
    return {"排行榜", "請輸入你的大名:      ", "", LongestName,
            [](const std::string& answer) { return EncodeName(answer).problem; }};
}

EncodedName EncodeName(std::string_view typed)
{
    const std::string_view name = WithoutBlanks(typed);
    // Unsigned, so that the bytes of a multi-byte character stay 0x80 to 0xFF instead of turning
    // negative.
    for (unsigned char c : name) {
        if (IsControl(c))
            return {{}, "名字不能有換行或控制字元。", {}};
    }
    Big5Encoding big5 = Utf8ToBig5(name);
    if (big5.bytes)
        return {std::move(*big5.bytes), {}, {}};
    if (big5.converterError)
        return {{}, {}, big5.converterError};
    const std::size_t failedAt = big5.failedAt;
    // An invisible character is named by its code point: quoted, a
    // right-to-left override would turn the message around.
    std::size_t length = 0;
    const char32_t code = failedAt < name.size() ? Utf8CodePointAt(name, failedAt, length) : 0;
    const std::string character = IsInvisible(code) ? CodePointName(code) : std::string(name.substr(failedAt, length));
    return {{}, "「" + character + "」無法存入排行榜，請改用其他字。", {}};
}

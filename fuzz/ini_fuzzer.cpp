// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the leaderboard file's reader and writer. The first
// byte of an input picks a section, a key and a value; the rest is the file.
// Checked on every input: reading never fails; a key written reads back as
// written; the write changes the bytes of at most the one line it targets
// (or inserts whole lines), so every other line comes out byte for byte;
// decoding and converting the values never fail but as they should.
#include "leaderboard/Big5.h"
#include "leaderboard/Failure.h"
#include "leaderboard/IniText.h"
#include "leaderboard/Leaderboard.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const char* const Sections[] = {"n1", "n2", "n3", "n5", "N1", "\xBA\x5D", "x y", "\xA4\x61"};
const char* const Keys[] = {"a", "b", "A", "\xB3\x5C"};
const char* const Values[] = {"", "600", "\xB5\x4C", "\xB3\x5C\xBA\x5D", "Tester", "[n1]", "a=b", "\xFF\0x"};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string section = Sections[pick & 7];
    const std::string key = Keys[(pick >> 3) & 3];
    const std::string value = (pick >> 5) == 7 ? std::string("\xFF\0x", 3) : std::string(Values[pick >> 5]);

    // Reading anything.
    for (const char* name : {"n1", "n2", "n3", "n4", "n5"}) {
        for (const char* field : {"a", "b"}) {
            if (const auto read = IniValue(text, name, field)) {
                Big5ToUtf8(*read);
                try {
                    StrToInt(*read);
                } catch (const Failure&) {
                }
            }
        }
    }

    // One write, and what it leaves.
    const std::string written = WithIniValue(text, section, key, value);
    const auto readBack = IniValue(written, section, key);
    Check(readBack && *readBack == value);

    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < written.size() && text[prefix] == written[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < written.size() - prefix
           && text[text.size() - 1 - suffix] == written[written.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = std::string_view(text).substr(prefix, text.size() - prefix - suffix);
    const std::string_view added = std::string_view(written).substr(prefix, written.size() - prefix - suffix);
    // No line is destroyed or merged: what went out lies inside one line, and
    // a replacement brings no line end of its own.
    Check(removed.find_first_of("\r\n") == std::string_view::npos);
    if (!removed.empty())
        Check(added.find_first_of("\r\n") == std::string_view::npos);

    // Rewriting the value just written changes nothing.
    Check(WithIniValue(written, section, key, value) == written);
    return 0;
}

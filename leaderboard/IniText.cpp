// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniText.h"

#include "Big5.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

Span Trimmed(std::string_view text, Span span)
{
    while (span.begin < span.end && IsBlank(text[span.begin]))
        ++span.begin;
    while (span.end > span.begin && IsBlank(text[span.end - 1]))
        --span.end;
    return span;
}

// A name with its single-byte ASCII letters folded to lower case.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (std::size_t pos = 0; pos < folded.size();) {
        const std::size_t length = Big5CharacterLength(folded, pos);
        if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z')
            folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
        pos += length;
    }
    return folded;
}

// The position of the first `wanted` byte that stands as a character of its
// own within `span`, or span.end.
std::size_t Find(std::string_view text, Span span, char wanted)
{
    for (std::size_t pos = span.begin; pos < span.end; pos += Big5CharacterLength(text.substr(0, span.end), pos)) {
        if (text[pos] == wanted)
            return pos;
    }
    return span.end;
}

enum class Kind { Other, Section, Key };

// One line of the text, as far as the INI syntax sees it.
struct Line {
    Span whole;  // without its line feed
    std::size_t next = 0;  // where the following line begins
    Kind kind = Kind::Other;
    Span name;   // the section's or the key's name
    Span value;  // the key's value; empty right after '=' when there is none
};

// The first CR or LF from `from` on, in one pass over the bytes that compares
// each with the two (rather than find_first_of, which looks each byte up in
// a set).
std::size_t LineBreakFrom(std::string_view text, std::size_t from)
{
    const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                                    text.end(), [](char byte) { return byte == '\r' || byte == '\n'; });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// Where a line that begins at `begin` ends (at its line feed, or at a
// carriage return that no line feed follows), and where the next one begins.
Line LineAt(std::string_view text, std::size_t begin)
{
    Line line;
    std::size_t end = LineBreakFrom(text, begin);
    while (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        end = LineBreakFrom(text, end + 1);  // CR LF: the CR is a blank of the line
    line.whole = {begin, end == std::string_view::npos ? text.size() : end};
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

Line ReadLine(std::string_view text, std::size_t begin)
{
    Line line = LineAt(text, begin);
    Span content = Trimmed(text, line.whole);
    while (content.begin < content.end && text[content.begin] == '\0')
        content = Trimmed(text, {content.begin + 1, content.end});
    if (content.begin == content.end || text[content.begin] == ';')
        return line;
    if (text[content.begin] == '[') {
        const Span inside{content.begin + 1, content.end};
        line.kind = Kind::Section;
        line.name = Trimmed(text, {inside.begin, Find(text, inside, ']')});
        return line;
    }
    const std::size_t equals = Find(text, content, '=');
    if (equals == content.end)
        return line;
    line.kind = Kind::Key;
    line.name = Trimmed(text, {content.begin, equals});
    line.value = Trimmed(text, {equals + 1, content.end});
    if (line.value.begin == line.value.end)
        line.value = {equals + 1, equals + 1};
    return line;
}

std::string_view Of(std::string_view text, Span span)
{
    return text.substr(span.begin, span.end - span.begin);
}

// Where the key is, or where its section ends, in a text.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    Span value;                 // the key's value, when found
    std::size_t sectionEnd = 0;  // after the section's last non-blank line
    bool sectionEndHasFeed = true;
};

// A byte-order mark that an editor put before the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

Place Locate(std::string_view text, std::string_view section, std::string_view key)
{
    const std::string wantedSection = Folded(section);
    const std::string wantedKey = Folded(key);
    Place place;
    bool inSection = false;
    const std::size_t start = text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
    for (std::size_t pos = start; pos < text.size();) {
        const Line line = ReadLine(text, pos);
        pos = line.next;
        if (line.kind == Kind::Section) {
            if (inSection)
                break;  // only the first section of that name counts
            inSection = Folded(Of(text, line.name)) == wantedSection;
            if (inSection) {
                place.sectionFound = true;
                place.sectionEnd = line.next;
                place.sectionEndHasFeed = line.whole.end < text.size();
            }
            continue;
        }
        if (!inSection)
            continue;
        if (line.kind == Kind::Key && Folded(Of(text, line.name)) == wantedKey) {
            place.keyFound = true;
            place.value = line.value;
            return place;
        }
        if (const Span content = Trimmed(text, line.whole); content.begin != content.end) {
            place.sectionEnd = line.next;
            place.sectionEndHasFeed = line.whole.end < text.size();
        }
    }
    return place;
}

// How the text's first line ends (CR LF in a text without a line end).
std::string LineEnd(std::string_view text)
{
    const Line first = LineAt(text, 0);
    if (first.next == first.whole.end)
        return "\r\n";
    if (text[first.whole.end] == '\r')
        return "\r";
    return first.whole.end > 0 && text[first.whole.end - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key)
{
    const Place place = Locate(text, section, key);
    if (!place.keyFound)
        return std::nullopt;
    return std::string(Of(text, place.value));
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value)
{
    const Place place = Locate(text, section, key);
    std::string result(text);
    if (place.keyFound)
        return result.replace(place.value.begin, place.value.end - place.value.begin, value);

    const std::string end = LineEnd(text);
    std::string added;
    std::size_t at = text.size();
    bool needsFeed = !text.empty() && text.back() != '\n' && text.back() != '\r';
    if (place.sectionFound) {
        at = place.sectionEnd;
        needsFeed = !place.sectionEndHasFeed;
    } else {
        added.append("[").append(section).append("]").append(end);
    }
    added.append(key).append("=").append(value).append(end);
    if (needsFeed)
        added.insert(0, end);
    return result.insert(at, added);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Leaderboard.h"

#include "Big5.h"
#include "LeaderboardLock.h"
#include "ProfileFile.h"
#include "common/Failure.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

std::string Section(int rank)
{
    return std::string("n").append(std::to_string(rank));
}

void WriteEntry(ProfileFile& file, int rank, const LeaderboardEntry& entry)
{
    file.WriteText(Section(rank), "a", entry.name);
    file.WriteText(Section(rank), "b", entry.time);
}

// Writes the default entries into a new file where nothing stands at `path`:
// five times "無" and 600 seconds.
void WriteDefaultFile(const std::string& path)
{
    ProfileFile file(path);
    for (int rank = 1; rank <= 5; ++rank)
        file.WriteText(Section(rank), "a", "\xB5\x4C");  // 無
    for (int rank = 1; rank <= 5; ++rank)
        file.WriteText(Section(rank), "b", "600");
    file.Flush();
}

// Before a win is ranked, under the lock: a leaderboard deleted since
// start-up is made again with the defaults; something at the path that is no
// file cannot be read.
void MakeReadable(const std::string& path)
{
    switch (KindAt(path)) {
    case FileKind::Nothing:
        WriteDefaultFile(path);
        break;
    case FileKind::Other:
        throw Failure("Unable to read " + path);
    case FileKind::RegularFile:
        break;
    }
}

// The picture of a C0 control character or DEL (U+2400 to U+2421), in UTF-8.
std::string ControlPicture(char32_t code)
{
    return std::string("\xE2\x90") + static_cast<char>(0x80 + (code == 0x7F ? 0x21 : code));
}

// Characters that change the text around them or show nothing: C1 controls,
// bidirectional marks, embeddings, overrides and isolates, and the invisible
// formatting characters.
bool Invisible(char32_t code)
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

// How many characters of a stored text the Leaderboard box shows: as many as
// the name box can give.
constexpr std::size_t ShownCharacters = 255;
// A long run of characters gets a chance to break the line this often.
constexpr std::size_t BreakEvery = 20;

// A stored text as the Leaderboard box shows it: at most ShownCharacters, and
// "…" after a longer one; a control character as its picture (U+2400 on) and
// a character from Invisible by its code point, so that none acts on the text
// around it (a carriage return could start a line of its own); and a
// zero-width space every BreakEvery characters, so that a long name without
// blanks wraps inside the box.
std::string Shown(const std::string& big5)
{
    // A Big5 character takes at most two bytes: the start of a long text is
    // enough to show it, and to know there is more.
    const std::string utf8 = Big5ToUtf8(std::string_view(big5).substr(0, 2 * (ShownCharacters + 1)));
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
        if (characters == ShownCharacters) {
            shown += "…";
            break;
        }
        if (characters > 0 && characters % BreakEvery == 0)
            shown += "\u200B";
        const char32_t code = Utf8CodePointAt(utf8, pos, length);
        if (code < 0x20 || code == 0x7F)
            shown += ControlPicture(code);
        else if (Invisible(code))
            shown += "\\u" + CodePointName(code).substr(2);
        else
            shown.append(utf8, pos, length);
        ++characters;
    }
    return shown;
}

// The blanks that reading the file drops around a value.
std::string WithoutBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string LeaderboardFilePath()
{
    const std::unique_ptr<char, decltype(&std::free)> directory(getcwd(nullptr, 0), &std::free);
    if (!directory)
        return "bomb.ini";
    const std::string path = directory.get();
    return path == "/" ? "/bomb.ini" : path + "/bomb.ini";
}

Leaderboard ReadLeaderboard(const ProfileFile& file)
{
    Leaderboard entries;
    for (int rank = 1; rank <= 5; ++rank)
        entries[rank - 1].name = file.ReadText(Section(rank), "a", "");
    for (int rank = 1; rank <= 5; ++rank)
        entries[rank - 1].time = file.ReadText(Section(rank), "b", "");
    return entries;
}

void EnsureLeaderboardFile()
{
    const std::string path = LeaderboardFilePath();
    switch (KindAt(path)) {
    case FileKind::RegularFile:
        return;
    case FileKind::Other:
        throw Failure("Unable to write to " + path);
    case FileKind::Nothing:
        break;
    }
    const LeaderboardLock lock(path);
    if (KindAt(path) == FileKind::Nothing)
        WriteDefaultFile(path);
}

int StrToInt(const std::string& text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end)
        throw Failure("'" + Big5ToUtf8(text) + "' is not a valid integer value");
    return value;
}

int RankForTime(const std::string& newTime, const Leaderboard& entries)
{
    int rank = 0;
    for (int k = 5; k >= 1; --k) {
        if (StrToInt(newTime) < StrToInt(entries[k - 1].time))
            rank = k;
    }
    return rank;
}

TextQuestion NameQuestion()
{
    return {"排行榜", "請輸入你的大名:      ", "", 255, NameProblem};
}

std::string NameProblem(const std::string& name)
{
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return "名字不能有換行或控制字元。";
    }
    if (const std::string character = FirstCharacterWithoutBig5(name); !character.empty()) {
        // An invisible character is named by its code point: quoted, a
        // right-to-left override would turn the message around.
        std::size_t length = 0;
        const char32_t code = Utf8CodePointAt(character, 0, length);
        return "「" + (Invisible(code) ? CodePointName(code) : character) + "」無法存入排行榜，請改用其他字。";
    }
    return {};
}

void RecordWinningTime(int seconds, const AskText& ask)
{
    const std::string path = LeaderboardFilePath();
    const std::string newTime = std::to_string(seconds);
    {
        // A stored time that is no number fails here, before the name is asked.
        const LeaderboardLock lock(path);
        MakeReadable(path);
        RankForTime(newTime, ReadLeaderboard(ProfileFile(path)));
    }

    // Blanks around a name would not read back: what is stored is what shows.
    const std::string answer = WithoutBlanks(ask(NameQuestion()));
    if (const std::string problem = NameProblem(answer); !problem.empty())
        throw Failure(problem);
    const std::string name = *Utf8ToBig5(answer);

    // Another copy of the game may have recorded a win while the name was
    // asked: the time is ranked among the entries as they are now, and the
    // lock keeps the re-read, the ranking and the rewrite one step.
    const LeaderboardLock lock(path);
    if (lock.Held())
        RemoveStaleTemporaryFiles(path);
    MakeReadable(path);
    ProfileFile file(path);
    const Leaderboard entries = ReadLeaderboard(file);
    const int rank = RankForTime(newTime, entries);
    if (rank != 0) {
        for (int k = 5; k > rank; --k)
            WriteEntry(file, k, entries[k - 2]);
        WriteEntry(file, rank, {name, newTime});
    }
    file.Flush();
}

std::string LeaderboardText(const Leaderboard& entries)
{
    std::string text = "排行榜\n";
    for (int rank = 1; rank <= 5; ++rank) {
        const LeaderboardEntry& entry = entries[rank - 1];
        text += std::to_string(rank) + "." + Shown(entry.name) + "   " + Shown(entry.time) + "秒\n";
    }
    return text;
}

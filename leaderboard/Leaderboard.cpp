// SPDX-License-Identifier: GPL-3.0-or-later
#include "Leaderboard.h"

#include "Big5.h"
#include "Failure.h"
#include "LeaderboardLock.h"
#include "PlayerName.h"
#include "ProfileFile.h"
#include "ReplaceFile.h"
#include "ShownText.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <memory>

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

// The default entries, as a new file gets them: five times "無" and 600
// seconds.
void WriteDefaultEntries(ProfileFile& file)
{
    for (int rank = 1; rank <= RankCount; ++rank)
        file.WriteText(Section(rank), "a", "\xB5\x4C");  // 無
    for (int rank = 1; rank <= RankCount; ++rank)
        file.WriteText(Section(rank), "b", "600");
}

}  // namespace

std::string LeaderboardFilePath()
{
    // The folder as it was last seen: once it is deleted, getcwd() has no
    // name for it, and a message still names the place the game plays in.
    static std::string lastSeen;
    const std::unique_ptr<char, decltype(&std::free)> directory(getcwd(nullptr, 0), &std::free);
    if (directory)
        lastSeen = directory.get();
    if (lastSeen.empty())
        return "bomb.ini";
    return lastSeen == "/" ? "/bomb.ini" : lastSeen + "/bomb.ini";
}

Leaderboard ReadLeaderboard(const ProfileFile& file)
{
    Leaderboard entries;
    for (int rank = 1; rank <= RankCount; ++rank)
        entries[rank - 1].name = file.ReadText(Section(rank), "a", "");
    for (int rank = 1; rank <= RankCount; ++rank)
        entries[rank - 1].time = file.ReadText(Section(rank), "b", "");
    return entries;
}

void EnsureLeaderboardFile()
{
    const std::string path = LeaderboardFilePath();
    const auto place = std::make_shared<const FilePlace>(path);
    switch (place->Kind()) {
    case FileKind::RegularFile:
        return;
    case FileKind::Other:
        throw CannotWrite(path);
    case FileKind::Nothing:
        break;
    }
    // A new file never replaces one that came meanwhile (ReplaceFile), so a
    // folder with no lock to be had still gets its file.
    const LeaderboardLock lock(*place, SleepingWait(LeaderboardLock::DefaultWaitMilliseconds));
    if (lock.GivenUp())
        throw CannotWrite(path);
    // A replace killed midway may have left the old file set aside.
    if (lock.Held())
        TidyAfterCutShortWrites(*place);
    if (place->Kind() == FileKind::Nothing) {
        ProfileFile file(place);
        WriteDefaultEntries(file);
        file.Flush();
    }
}

int StrToInt(const std::string& text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end)
        throw Failure("'" + ShortenedInTheMiddle(Big5ToUtf8(text)) + "' is not a valid integer value");
    return value;
}

int RankForTime(const std::string& newTime, const Leaderboard& entries)
{
    int rank = 0;
    for (int k = RankCount; k >= 1; --k) {
        if (StrToInt(newTime) < StrToInt(entries[k - 1].time))
            rank = k;
    }
    return rank;
}

bool RecordWinningTime(int seconds, const AskText& ask)
{
    return RecordWinningTime(seconds, ask, SleepingWait(LeaderboardLock::DefaultWaitMilliseconds));
}

bool RecordWinningTime(int seconds, const AskText& ask, const LockWait& wait)
{
    const std::string path = LeaderboardFilePath();
    const std::string newTime = std::to_string(seconds);
    // A stored time that is no number fails here, before the name is asked,
    // and so does something at the path that is no file (ProfileFile). A
    // rewrite replaces the file in one step, so no lock is needed to read it;
    // a deleted leaderboard is made again below.
    if (const ProfileFile before(path); !before.HoldsNothing())
        RankForTime(newTime, ReadLeaderboard(before));

    const EncodedName name = EncodeName(ask(NameQuestion()));
    if (name.converterError)
        throw CannotWrite(path, "the name cannot be converted to Big5 (" + name.converterError.message() + ")");
    if (!name.problem.empty())
        throw Failure(name.problem);

    // Another copy of the game may have recorded a win while the name was
    // asked: the time is ranked among the entries as they are now, and the
    // lock keeps the re-read, the ranking and the rewrite one step. Nothing
    // is written where no lock can be had at all.
    const auto place = std::make_shared<const FilePlace>(path);
    const LeaderboardLock lock(*place, wait);
    if (lock.GivenUp())
        return false;
    if (lock.Unavailable())
        throw CannotWrite(path, "it cannot be kept from other copies of the game (" + lock.Cause().message() + ")");
    if (lock.Held())
        TidyAfterCutShortWrites(*place);
    ProfileFile file(place);
    // A leaderboard deleted since start-up is made again with the defaults,
    // and so is the empty file that a first leaderboard cut short between
    // its two steps leaves (ReplaceFile, where nothing is at the name).
    if (file.HoldsNothing())
        WriteDefaultEntries(file);
    const Leaderboard entries = ReadLeaderboard(file);
    const int rank = RankForTime(newTime, entries);
    if (rank != 0) {
        for (int k = RankCount; k > rank; --k)
            WriteEntry(file, k, entries[k - 2]);
        WriteEntry(file, rank, {name.big5, newTime});
    }
    file.Flush();
    return true;
}

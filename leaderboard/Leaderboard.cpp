#include "Leaderboard.h"

#include "Big5.h"
#include "common/Failure.h"
#include "ProfileFile.h"

#include <sys/stat.h>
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
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        return;
    ProfileFile file(path);
    for (int rank = 1; rank <= 5; ++rank)
        file.WriteText(Section(rank), "a", "\xB5\x4C");  // 無
    for (int rank = 1; rank <= 5; ++rank)
        file.WriteText(Section(rank), "b", "600");
    file.Flush();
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
    if (const std::string character = FirstCharacterWithoutBig5(name); !character.empty())
        return "「" + character + "」無法存入排行榜，請改用其他字。";
    return {};
}

void RecordWinningTime(int seconds, const AskText& ask)
{
    ProfileFile file(LeaderboardFilePath());
    const Leaderboard entries = ReadLeaderboard(file);
    const std::string newTime = std::to_string(seconds);
    const int rank = RankForTime(newTime, entries);

    const std::string answer = ask(NameQuestion());
    if (const std::string problem = NameProblem(answer); !problem.empty())
        throw Failure(problem);
    const std::string name = *Utf8ToBig5(answer);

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
        text += std::to_string(rank) + "." + Big5ToUtf8(entry.name) + "   " + Big5ToUtf8(entry.time) + "秒\n";
    }
    return text;
}

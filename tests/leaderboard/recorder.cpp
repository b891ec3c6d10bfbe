// Records wins into bomb.ini in the current directory, one after another, as
// fast as it can: each a second faster than the best time, so that every one
// rewrites all five ranks; at 0 seconds it writes the default entries again.
// Runs COUNT recordings (forever without one). The fault tests kill it at
// random moments and run two of it at once.
#include "common/Failure.h"
#include "leaderboard/Leaderboard.h"
#include "leaderboard/ProfileFile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const long count = argc > 1 ? std::atol(argv[1]) : 0;
    try {
        EnsureLeaderboardFile();
        for (long done = 0; count == 0 || done < count; ++done) {
            const Leaderboard entries = ReadLeaderboard(ProfileFile(LeaderboardFilePath()));
            const int best = StrToInt(entries[0].time);
            if (best > 0) {
                RecordWinningTime(best - 1, [](const TextQuestion&) { return std::string("R"); });
                continue;
            }
            ProfileFile file(LeaderboardFilePath());
            for (const char* section : {"n1", "n2", "n3", "n4", "n5"}) {
                file.WriteText(section, "a", "\xB5\x4C");
                file.WriteText(section, "b", "600");
            }
            file.Flush();
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}

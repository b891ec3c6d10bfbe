// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the game's leaderboard work, for the fault tests, in the
// current directory:
//   recorder [COUNT]            records wins one after another, as fast as it
//                               can: each a second faster than the best time,
//                               so that every one rewrites all five ranks; at
//                               0 seconds it writes the default entries again.
//                               COUNT recordings (forever without one). Waits
//                               up to a minute while another copy holds the
//                               lock.
//   recorder win SECONDS NAME MS [WAIT]
//                               records one win, taking MS milliseconds to
//                               "type" the name, as a player would; waits
//                               WAIT milliseconds (the game's own wait
//                               without it) while another copy holds the
//                               lock.
//   recorder show               prints the Leaderboard text.
//   recorder start              makes bomb.ini as start-up does.
//   recorder probe              exits 0 when this directory takes unnamed
//                               temporary files (O_TMPFILE), 3 when not.
// A failure's message goes to standard error, with exit code 1. Where the
// fault shim logs the file-system calls (PELMORA_FS_LOG), `win` and `start`
// add the line "returned" to its log once the game would go on: the win
// reported recorded, the window shown.
#include "leaderboard/Failure.h"
#include "leaderboard/Leaderboard.h"
#include "leaderboard/LeaderboardLock.h"
#include "leaderboard/LeaderboardText.h"
#include "leaderboard/ProfileFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Two of these in one folder take the lock again the moment they let it go,
// which no player can do, so the one that waits gets its turn only by chance:
// with slow writes it may miss every turn for longer than the game waits.
constexpr int RecordingWaitMilliseconds = 60000;

void RecordForever(long count)
{
    EnsureLeaderboardFile();
    for (long done = 0; count == 0 || done < count; ++done) {
        const Leaderboard entries = ReadLeaderboard(ProfileFile(LeaderboardFilePath()));
        const int best = StrToInt(entries[0].time);
        if (best > 0) {
            if (!RecordWinningTime(
                    best - 1, [](const TextQuestion&) { return std::string("R"); },
                    SleepingWait(RecordingWaitMilliseconds)))
                throw Failure("another copy held the lock too long");
            continue;
        }
        ProfileFile file(LeaderboardFilePath());
        for (const char* section : {"n1", "n2", "n3", "n4", "n5"}) {
            file.WriteText(section, "a", "\xB5\x4C");
            file.WriteText(section, "b", "600");
        }
        file.Flush();
    }
}

// Marks in the shim's log where the game would go on.
void SayReturned()
{
    const char* const log = std::getenv("PELMORA_FS_LOG");
    if (!log)
        return;
    const int fd = open(log, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 || write(fd, "returned\n", 9) != 9)
        throw Failure("cannot mark the log");
    close(fd);
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "win" && (argc == 5 || argc == 6)) {
            const int milliseconds = std::atoi(argv[4]);
            const std::string name = argv[3];
            const int wait = argc == 6 ? std::atoi(argv[5]) : LeaderboardLock::DefaultWaitMilliseconds;
            const bool recorded = RecordWinningTime(
                std::atoi(argv[2]),
                [&](const TextQuestion&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                    return name;
                },
                SleepingWait(wait));
            if (!recorded)
                throw Failure("another copy held the lock too long");
            SayReturned();
        } else if (command == "show") {
            std::fputs(LeaderboardText(ReadLeaderboard(ProfileFile(LeaderboardFilePath()))).c_str(), stdout);
        } else if (command == "start") {
            EnsureLeaderboardFile();
            SayReturned();
        } else if (command == "probe") {
            const int fd = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0)
                return 3;
            close(fd);
        } else {
            RecordForever(argc > 1 ? std::atol(argv[1]) : 0);
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}

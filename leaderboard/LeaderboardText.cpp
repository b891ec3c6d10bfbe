// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardText.h"

#include "ShownText.h"

// Both fields go through DisplayedText, since the entries hold Big5 bytes and this text is UTF-8;
// rank 1 is entries[0].
std::string LeaderboardText(const Leaderboard& entries)
{
    std::string text = "排行榜\n";
    for (int rank = 1; rank <= RankCount; ++rank) {
        const LeaderboardEntry& entry = entries[rank - 1];
        text += std::to_string(rank) + "." + DisplayedText(entry.name) + "   " + DisplayedText(entry.time) + "秒\n";
    }
    return text;
}

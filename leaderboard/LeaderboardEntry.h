// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The longest name, in characters, that the name box takes and the
// Leaderboard box shows.
inline constexpr std::size_t LongestName = 255;

// One rank of the leaderboard, both texts exactly as bomb.ini holds them (Big5
// bytes); the time becomes a number only to be compared.
struct LeaderboardEntry {
    std::string name;
    std::string time;
};

// How many ranks the leaderboard keeps: the sections n1 (the best) to n5.
inline constexpr int RankCount = 5;

using Leaderboard = std::array<LeaderboardEntry, RankCount>;  // rank 1 first

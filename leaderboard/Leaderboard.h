// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextQuestion.h"

#include <array>
#include <string>

class ProfileFile;

// One rank of the leaderboard, both texts exactly as bomb.ini holds them (Big5
// bytes); the time becomes a number only to be compared.
struct LeaderboardEntry {
    std::string name;
    std::string time;
};

using Leaderboard = std::array<LeaderboardEntry, 5>;  // rank 1 first

// bomb.ini in the directory that is current now.
std::string LeaderboardFilePath();

// The five entries: the names of n1 to n5, then their times; a missing file
// (or anything at its place that is not a file), section or key reads as an
// empty text. A file that cannot be read fails with "Unable to read <path>".
Leaderboard ReadLeaderboard(const ProfileFile& file);

// At start-up: creates bomb.ini with five entries "無" and 600 seconds when
// nothing at all is at that name. A file there (or a link to one) is left as
// it is, whatever it holds; anything else there fails with "Unable to write to
// <path>" and is left alone.
void EnsureLeaderboardFile();

// A stored time as a signed 32-bit number; fails with "'<text>' is not a valid
// integer value".
int StrToInt(const std::string& text);

// The rank, 1 to 5, that a new time takes: the lowest-numbered rank whose time
// is greater; 0 when none is. A tie never displaces an earlier entry.
int RankForTime(const std::string& newTime, const Leaderboard& entries);

// After a win: ranks the time, asks the player's name (also when the time
// ranks nowhere), then, holding the LeaderboardLock, ranks the time again
// among the entries as they are now and rewrites the ranks from there down,
// the fifth dropping out. The name is stored without blanks around it. A
// leaderboard deleted since start-up is made with the defaults first.
void RecordWinningTime(int seconds, const AskText& ask);

// The question for the winner's name.
TextQuestion NameQuestion();

// What keeps a name out of bomb.ini (a line break or a character Big5 cannot
// hold), to be shown while the player corrects it; empty when there is nothing.
std::string NameProblem(const std::string& name);

// The leaderboard as the menu shows it, UTF-8: a heading and five lines. A
// stored text shows cut to 255 characters, its control and bidirectional
// characters as visible placeholders.
std::string LeaderboardText(const Leaderboard& entries);

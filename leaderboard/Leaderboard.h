// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LeaderboardEntry.h"
#include "LockWait.h"
#include "common/TextQuestion.h"

#include <string>

class ProfileFile;

// bomb.ini in the directory that is current now (the one it was last seen
// as, once it has been deleted).
std::string LeaderboardFilePath();

// The five entries: the names of n1 to n5, then their times; a missing file,
// section or key reads as an empty text. A file that cannot be read, or
// something at its place that is no file, fails with "Unable to read <path>".
Leaderboard ReadLeaderboard(const ProfileFile& file);

// At start-up: creates bomb.ini with five entries "無" and 600 seconds when
// nothing at all is at that name. A file there (or a link to one) is left as
// it is, whatever it holds; anything else there fails with "Unable to write to
// <path>" and is left alone.
void EnsureLeaderboardFile();

// A stored time as a signed 32-bit number; fails with "'<text>' is not a valid
// integer value", a text of more than LongestName characters shortened in
// the middle (ShortenedInTheMiddle).
int StrToInt(const std::string& text);

// The rank, 1 to 5, that a new time takes: the lowest-numbered rank whose time
// is greater; 0 when none is. A tie never displaces an earlier entry.
int RankForTime(const std::string& newTime, const Leaderboard& entries);

// After a win: ranks the time, asks the player's name (also when the time
// ranks nowhere), then, holding the LeaderboardLock, ranks the time again
// among the entries as they are now and rewrites the ranks from there down,
// the fifth dropping out. Nothing waits for the lock while the name is asked;
// while another copy holds it afterwards, `wait` waits. False when that wait
// was given up: the win is not recorded and the file stays as it was. A name
// that cannot be stored fails with what keeps it out (see EncodeName); a Big5
// converter that cannot be had, and a folder where no lock can be had at all,
// fail with "Unable to write to <path>: <why>" before anything is written. A
// leaderboard deleted since start-up, or one without a single byte, is made
// with the defaults first. Without a `wait`, the lock is waited for up to
// LeaderboardLock::DefaultWaitMilliseconds, doing nothing else meanwhile.
bool RecordWinningTime(int seconds, const AskText& ask, const LockWait& wait);
bool RecordWinningTime(int seconds, const AskText& ask);

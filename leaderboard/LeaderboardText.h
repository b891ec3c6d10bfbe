// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LeaderboardEntry.h"

#include <string>

// The leaderboard as the menu shows it, UTF-8: a heading and five lines.
std::string LeaderboardText(const Leaderboard& entries);

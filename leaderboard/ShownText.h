// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// How the game shows a text that came from the file or from the player: with
// the characters that would act on the text around them made visible, and
// kept to a length a box can lay out.

// A stored text (Big5) as the leaderboard shows it, UTF-8: at most
// LongestName characters, and "…" after a longer one; a control character as
// its picture (U+2400 on) and an invisible or bidirectional one by its code
// point ("\u202E"), so that none acts on the text around it (a carriage
// return could start a line of its own). Every other character is shown as
// stored.
std::string DisplayedText(const std::string& big5);

// A UTF-8 text that a box quotes whole, such as a stored time that is no
// number: as it is up to LongestName characters; a longer one keeps its first
// and its last characters around "…", LongestName in all, so that a box never
// has to lay out a megabyte.
std::string ShortenedInTheMiddle(const std::string& utf8);

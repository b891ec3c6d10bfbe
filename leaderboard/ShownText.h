// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// How the game shows a text that came from the file or from the player:
// which characters would act on the text around them, and how a text is kept
// to a length a box can lay out.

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

// The C0 control characters and DEL, which a name may not hold and the
// leaderboard shows as their pictures.
bool IsControl(char32_t code);

// Characters that change the text around them or show nothing: C1 controls,
// bidirectional marks, embeddings, overrides and isolates, and the invisible
// formatting characters.
bool IsInvisible(char32_t code);

// "U+202E".
std::string CodePointName(char32_t code);

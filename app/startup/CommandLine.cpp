// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "app/window/CellKeys.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const UsageHead =
    "Usage: pelmora [--help | --version]\n"
    "\n"
    "Pelmora is a small mine-sweeping game in Traditional Chinese: one to ten\n"
    "mines hide on a board of 10 x 10 cells. Uncover the cells without a mine and\n"
    "flag every mine; the five best times are kept with the players' names.\n"
    "\n"
    "The leaderboard is bomb.ini in the directory the game is started in\n"
    "(pelmora-launcher, which the desktop's menu runs, starts it in\n"
    "$XDG_DATA_HOME/pelmora).\n"
    "\n";

const char* const UsageTail =
    "\n"
    "  --help     show this and exit\n"
    "  --version  show the version and exit\n";

// `text` broken into lines of at most `width` characters, at blanks.
std::string Wrapped(const std::string& text, std::size_t width)
{
    // `lineStart` indexes `wrapped`, where the current line begins; `wordStart` indexes `text`,
    // where the next word begins.
    std::string wrapped;
    std::size_t lineStart = 0;
    std::size_t wordStart = 0;
    while (wordStart < text.size()) {
        std::size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string::npos)
            wordEnd = text.size();
        const std::size_t lineLength = wrapped.size() - lineStart;
        // The 1 counts the blank before the word. At width 71, a line of 65 takes a word of 5 (71
        // in all) but breaks before one of 6 (72). An empty line takes a word of whatever length,
        // so an overlong one stands whole on its own line.
        if (lineLength != 0 && lineLength + 1 + (wordEnd - wordStart) > width) {
            wrapped += '\n';
            lineStart = wrapped.size();
        } else if (lineLength != 0) {
            wrapped += ' ';
        }
        wrapped.append(text, wordStart, wordEnd - wordStart);
        // Steps over the blank; after the last word this lands past the end of `text`, which ends
        // the loop.
        wordStart = wordEnd + 1;
    }
    return wrapped + '\n';
}

// The keys, the board's from the cells' own table.
std::string KeysParagraph()
{
    // Wrapped only once the key names are joined in, since their lengths, and so the line breaks,
    // follow the table.
    return Wrapped(
        "Keys: Alt+N or Ctrl+N a new game, Alt+W the leaderboard, Ctrl+Q quit; on the board the arrow "
        "keys, Home and End move, "
            + CellKeyNames(CellCommand::Click) + " uncovers a cell, " + CellKeyNames(CellCommand::Flag)
            + " puts or takes away a flag, " + CellKeyNames(CellCommand::Status)
            + " tells a screen reader the mines, the flags placed and the seconds, and "
            + CellKeyNames(CellCommand::Neighbourhood) + " the cells around the focused one, with their directions.",
        71);
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[])
{
    // Starts past the program's name. The first of the two options found wins, even behind
    // arguments that mean nothing here.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs((UsageHead + KeysParagraph() + UsageTail).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pelmora %s\n", PELMORA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

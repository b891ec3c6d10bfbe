// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What the command line asks before any window: `--help` prints a short usage
// and `--version` the program's name and version, to standard output, and
// the program then ends with this exit status. Every other argument is left
// to Qt (its own options, such as -platform) or ignored.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

// While it lives, a Qt platform that cannot start ends the program with exit
// status 1 instead of Qt's abort: with one line on standard error where no
// display is named or the one named cannot be reached, and with Qt's own
// words otherwise (a platform plugin missing or broken). Qt's warnings
// meanwhile are held back, and passed on once the platform has started.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

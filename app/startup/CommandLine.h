// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What the command line asks before any window: `--help` prints a short usage
// and `--version` the program's name and version, to standard output, and
// the program then ends with this exit status. Every other argument is left
// to Qt (its own options, such as -platform) or ignored.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

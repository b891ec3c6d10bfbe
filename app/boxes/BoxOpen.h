// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks the time a box of the game is open, from the moment it is asked for
// (its wait for the held keys included) until it has closed, and the whole
// wait for another copy's lock. Meanwhile the main window takes no command:
// a box blocks the mouse and the keyboard, and the accessible cells and menu
// items refuse their actions, so that switch access, voice control and a
// screen reader's commands cannot act behind it either.
class BoxOpen {
public:
    BoxOpen() { ++open_; }
    ~BoxOpen() { --open_; }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;

    static bool Any() { return open_ > 0; }

private:
    static inline int open_ = 0;
};

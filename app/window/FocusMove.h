// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

#include <optional>

// Where a key moves the keyboard's focus from the cell at `index`: the arrow
// keys one cell (staying on the board), Home and End to the ends of the row,
// Ctrl+Home and Ctrl+End to the top left and bottom right corners. Nothing
// for any other key.
std::optional<int> FocusMove(int index, int key, Qt::KeyboardModifiers modifiers);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

#include <optional>
#include <string>

// What a key on a cell asks for. The keys that move the focus are
// FocusMove's.
enum class CellCommand {
    Click,          // uncovers the cell, as a left click does
    Flag,           // puts or takes away a flag
    Status,         // tells a screen reader how the game stands
    Neighbourhood,  // tells a screen reader what lies around the cell
};

// The command a key pressed on a cell asks for, if any.
std::optional<CellCommand> CellKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// Whether a held key repeats the command: a click or a flag happens once a
// press.
bool RepeatsWhileHeld(CellCommand command);

// The keys of a command as the player reads them, joined by " or ": "Space
// or Enter", "F or Ctrl+Space".
std::string CellKeyNames(CellCommand command);

// The key a screen reader names for a command: the first of its keys.
std::string FirstCellKeyName(CellCommand command);

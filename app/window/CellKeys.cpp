// SPDX-License-Identifier: GPL-3.0-or-later
#include "CellKeys.h"

namespace {

// Ctrl, Alt and the logo key make a letter a shortcut, not a cell's key.
constexpr Qt::KeyboardModifiers Shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A key asks for its command when the modifiers held include every one of
// `needed` and none of `refused`. `name` is what the player reads; a key
// without one goes by another's name (the keypad's Enter). Each command's
// keys are named in this order.
struct CellKey {
    Qt::Key key;
    Qt::KeyboardModifiers needed;
    Qt::KeyboardModifiers refused;
    CellCommand command;
    const char* name;
};

constexpr CellKey CellKeys[] = {
    {Qt::Key_Space, {}, Qt::ControlModifier, CellCommand::Click, "Space"},
    {Qt::Key_Return, {}, {}, CellCommand::Click, "Enter"},
    {Qt::Key_Enter, {}, {}, CellCommand::Click, nullptr},
    {Qt::Key_F, {}, Shortcut, CellCommand::Flag, "F"},
    {Qt::Key_Space, Qt::ControlModifier, {}, CellCommand::Flag, "Ctrl+Space"},
    {Qt::Key_S, {}, Shortcut, CellCommand::Status, "S"},
    {Qt::Key_A, {}, Shortcut, CellCommand::Neighbourhood, "A"},
};

}  // namespace

std::optional<CellCommand> CellKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    for (const CellKey& cellKey : CellKeys) {
        if (cellKey.key == key && (modifiers & cellKey.needed) == cellKey.needed && !(modifiers & cellKey.refused))
            return cellKey.command;
    }
    return std::nullopt;
}

bool RepeatsWhileHeld(CellCommand command)
{
    return command != CellCommand::Click && command != CellCommand::Flag;
}

std::string CellKeyNames(CellCommand command)
{
    std::string names;
    for (const CellKey& cellKey : CellKeys) {
        if (cellKey.command == command && cellKey.name)
            names += (names.empty() ? "" : " or ") + std::string(cellKey.name);
    }
    return names;
}

std::string FirstCellKeyName(CellCommand command)
{
    for (const CellKey& cellKey : CellKeys) {
        if (cellKey.command == command && cellKey.name)
            return cellKey.name;
    }
    return {};
}

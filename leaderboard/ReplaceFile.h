// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FilePlace.h"

#include <string>
#include <system_error>

// Replaces the regular file at `place` (or makes one where nothing is) with
// `bytes` in one rename (two where a rename replaces nothing, the old file set
// aside between them), the old file left as it was when any step fails.
// Only a file the player may write is replaced, and nothing that is no
// regular file. Where nothing was there, the new file goes there only if
// nothing has come there since.
std::error_code ReplaceFile(const FilePlace& place, const std::string& bytes);

// Clears up after replaces of the file at `place` that were killed: where the
// file is missing and an old file was set aside (ReplaceFile on a file system
// whose rename replaces nothing), puts the newest one back; then removes the
// player's own temporary and set-aside files (on a file system that keeps no
// owners, those it shows as the folder owner's: FAT through FUSE shows every
// file as root's). Only while no other copy of the game can be writing (under
// the LeaderboardLock).
void TidyAfterCutShortWrites(const FilePlace& place);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What a power cut can leave of a folder, rebuilt from the log of the
// file-system calls a program made there (fault_shim.cpp, PELMORA_FS_LOG),
// by the rule of what survives a cut that a program may count on from any
// POSIX file system:
// - bytes written to a file since its last fsync may be missing, or there
//   only in part: any prefix of whole blocks of them;
// - a name made, renamed or removed since the folder's last fsync may be
//   missing: such changes reach the disk one at a time, in their order;
// - what was synced is there.
// Real file systems often keep more (ext4's ordered mode writes a file's
// data before a rename that follows it); a program that is safe under this
// rule is safe there too.

// A folder's files: their names and bytes.
using FolderFiles = std::map<std::string, std::string>;

struct CutState {
    FolderFiles files;
    // The cut came after the log's line "returned": the program had said
    // that its work was done.
    bool afterReturn = false;
    bool operator<(const CutState& other) const
    {
        return afterReturn != other.afterReturn ? afterReturn < other.afterReturn : files < other.files;
    }
};

struct PowerCut {
    std::vector<CutState> states;  // every state a cut at any moment leaves, each once
    FolderFiles final;             // the folder with nothing cut
};

// The files that stood in the folder before the program ran, all on the
// disk: by name, their inode numbers (as the log names them) and bytes.
struct FileBefore {
    ino_t inode = 0;
    std::string bytes;
};

// Throws std::invalid_argument on a line it cannot read or a file the log
// never made.
PowerCut StatesAfterPowerCut(const std::map<std::string, FileBefore>& before, const std::string& log,
                             std::size_t block = 4096);

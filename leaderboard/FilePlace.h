// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UniqueFd.h"

#include <string>
#include <system_error>

// What stands at a path, as the leaderboard cares: nothing at all, a regular
// file (or a symbolic link to one), or something else (a directory, a pipe,
// a device, a socket, a link to one of these, a dangling link, a link loop,
// a link that may not be followed).
enum class FileKind { Nothing, RegularFile, Other };

// Whether a symbolic link owned by `linkOwner`, standing in a folder with
// `folderMode` owned by `folderOwner`, may be followed by the player
// `player`: the rule the kernel applies with fs.protected_symlinks on, which
// some systems leave off. In a sticky folder that everyone may write into
// (such as /tmp), only a link the player or the folder's owner made; another
// user's link there could point the player's leaderboard at any file of the
// player's.
bool LinkMayBeFollowed(unsigned folderMode, unsigned folderOwner, unsigned linkOwner, unsigned player);

// Where the file at a path lives: the folder that holds it, held open, and
// its name there. The symbolic links at the path, and those they lead to, are
// followed by LinkMayBeFollowed, each judged on the link and the folder as
// they were opened; everything after is done through the folder's descriptor
// and never follows a link, so nothing swapped in meanwhile can lead the
// file's work elsewhere.
class FilePlace {
public:
    explicit FilePlace(std::string path);

    // The path as given, for messages.
    const std::string& Path() const { return path_; }
    // What stands there now (Other for a link that may not be followed, a
    // dangling link, or a folder that cannot be looked up).
    FileKind Kind() const;
    // The folder's descriptor (opened with O_PATH), -1 when it could not be
    // found, and the file's name in it.
    int Folder() const { return folder_.Get(); }
    const std::string& Name() const { return name_; }
    // Why the folder could not be found.
    std::error_code FolderError() const { return folderError_; }
    // Opens the folder itself, for reading its entries, syncing or locking;
    // an unreadable folder (rights -wx) gives an invalid descriptor.
    UniqueFd OpenFolder() const;

private:
    std::string path_;
    UniqueFd folder_;
    std::string name_;
    std::error_code folderError_;
    bool refused_ = false;  // a link on the way may not be followed
};

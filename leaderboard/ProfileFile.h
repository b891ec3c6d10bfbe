// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// No real leaderboard comes near this size; a larger file is refused.
inline constexpr std::size_t LargestProfileFile = 1024 * 1024;

class FilePlace;

// Access to one INI file on disk, opened on a path, or on a place already
// found (the one a LeaderboardLock holds); opening touches nothing. The
// file's place is found once and the file read once, at the first read or
// write, and never again by the same object. Only a regular file is read:
// anything else at the path (a directory, a pipe, a link not followed) is
// never opened and cannot be read. Writes are kept until Flush, which
// replaces the file in one step (ReplaceFile): a rewrite lands whole or not
// at all, and no crash leaves a torn file. A symbolic link to a file is
// followed: the file it names is replaced, the link stays. Released without
// Flush, it writes nothing, and so does a Flush with nothing written since
// the last.
class ProfileFile {
public:
    explicit ProfileFile(std::string path);
    explicit ProfileFile(std::shared_ptr<const FilePlace> place);
    ~ProfileFile();

    // The value of a key; the fallback when the file, the section or the key
    // is missing. A file that is there but cannot be read, is larger than
    // LargestProfileFile or is no file, fails with "Unable to read <path>".
    std::string ReadText(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Sets a key, as far as this object's reads and its Flush go. A value that
    // holds a line break, or a file that is there but cannot be read, fails
    // with "Unable to write to <path>".
    void WriteText(std::string_view section, std::string_view key, std::string_view value);

    // Puts every write made so far into the file on disk, or fails with
    // "Unable to write to <path>" and leaves the file as it was. Only a
    // regular file the player may write is replaced; where nothing is at the
    // path, a new file is made there.
    void Flush();

    // Whether no file was there when it was read, or one without a single
    // byte (it reads the file).
    bool HoldsNothing() const;

private:
    const std::string& Bytes() const;
    const FilePlace& Place() const;

    std::string path_;
    mutable std::shared_ptr<const FilePlace> place_;
    mutable bool exists_ = false;
    mutable std::optional<std::string> bytes_;  // the file as read, with the writes made since
    bool written_ = false;
};

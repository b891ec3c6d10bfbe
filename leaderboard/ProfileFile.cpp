// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFile.h"

#include "IniText.h"
#include "SafeFile.h"
#include "common/Failure.h"

#include <unistd.h>

const std::string& ProfileFile::Bytes() const
{
    if (!bytes_) {
        FileRead read = ReadRegularFile(path_, LargestProfileFile);
        if (read.error == std::errc::file_too_large)
            throw Failure("Unable to read " + path_ + ": it is larger than a leaderboard can be (1 MiB)");
        // Something at the path that is no file (or a link not followed) is
        // never read.
        if (read.error || (!read.bytes && KindAt(path_) == FileKind::Other))
            throw Failure("Unable to read " + path_);
        bytes_ = read.bytes ? std::move(*read.bytes) : std::string();
    }
    return *bytes_;
}

std::string ProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return IniValue(Bytes(), section, key).value_or(std::string(fallback));
}

void ProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    const Failure cannotWrite("Unable to write to " + path_);
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw cannotWrite;
    // The writes go onto the file as it is, so that a rewrite keeps what it
    // does not change.
    try {
        Bytes();
    } catch (const Failure&) {
        throw cannotWrite;
    }
    bytes_ = WithIniValue(*bytes_, section, key, value);
    written_ = true;
}

void ProfileFile::Flush()
{
    if (!written_)
        return;
    const Failure cannotWrite("Unable to write to " + path_);
    // Only a regular file is replaced, and only one the player may write; a
    // new file only where nothing at all stands.
    const FileKind kind = KindAt(path_);
    if (kind == FileKind::Other)
        throw cannotWrite;
    const std::string target = FileBehind(path_);
    if (kind == FileKind::RegularFile && access(target.c_str(), W_OK) != 0)
        throw cannotWrite;
    if (ReplaceFile(target, *bytes_))
        throw cannotWrite;
    written_ = false;
}

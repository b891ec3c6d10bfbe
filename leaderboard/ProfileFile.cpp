// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProfileFile.h"

#include "Failure.h"
#include "IniText.h"
#include "ReadRegularFile.h"
#include "ReplaceFile.h"

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

ProfileFile::ProfileFile(std::shared_ptr<const FilePlace> place) : path_(place->Path()), place_(std::move(place)) {}

ProfileFile::~ProfileFile() = default;

const FilePlace& ProfileFile::Place() const
{
    if (!place_)
        place_ = std::make_shared<const FilePlace>(path_);
    return *place_;
}

const std::string& ProfileFile::Bytes() const
{
    if (!bytes_) {
        FileRead read = ReadRegularFile(Place(), LargestProfileFile);
        if (read.error == std::errc::file_too_large)
            throw CannotRead(path_, "it is larger than a leaderboard can be ("
                                        + std::to_string(LargestProfileFile / (1024 * 1024)) + " MiB)");
        // Something at the path that is no file (or a link not followed) is
        // never read.
        if (read.error || read.kind == FileKind::Other)
            throw CannotRead(path_);
        exists_ = read.bytes.has_value();
        bytes_ = read.bytes ? std::move(*read.bytes) : std::string();
    }
    return *bytes_;
}

bool ProfileFile::HoldsNothing() const
{
    return Bytes().empty() || !exists_;
}

std::string ProfileFile::ReadText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return IniValue(Bytes(), section, key).value_or(std::string(fallback));
}

void ProfileFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    const Failure cannotWrite = CannotWrite(path_);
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
    // Only a regular file the player may write is replaced; a new file only
    // where nothing at all stands (ReplaceFile).
    if (ReplaceFile(Place(), *bytes_))
        throw CannotWrite(path_);
    written_ = false;
}

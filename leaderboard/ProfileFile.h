#pragma once

#include <optional>
#include <string>
#include <string_view>

// Access to one INI file on disk, opened on a path; opening touches nothing.
// Reads go to the file each time. Writes are kept until Flush, which replaces
// the file in one step (a temporary file beside it, synced to disk, renamed
// over it): a rewrite lands whole or not at all, and no crash leaves a torn
// file. A symbolic link is followed: the file it names is replaced, the link
// stays. Released without Flush, it writes nothing.
class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    // The value of a key; the fallback when the file, the section or the key
    // is missing.
    std::string ReadText(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Sets a key, as far as this object's reads and its Flush go. A value that
    // holds a line break, or a file that is there but cannot be read, fails
    // with "Unable to write to <path>".
    void WriteText(std::string_view section, std::string_view key, std::string_view value);

    // Puts every write made so far into the file on disk, or fails with
    // "Unable to write to <path>" and leaves the file as it was.
    void Flush();

private:
    std::string path_;
    std::optional<std::string> unflushed_;  // the file's bytes with the writes not yet flushed
};

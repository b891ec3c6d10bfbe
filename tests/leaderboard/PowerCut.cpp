// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerCut.h"

#include <set>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace {

// A file of the log, by a number of its own: an inode number the file
// system gives again to a later file would otherwise mix the two.
using FileId = int;
using Names = std::map<std::string, FileId>;

struct Named {  // a name made for a file, or a second name given to it
    std::string name;
    FileId file;
};
struct Renamed {
    std::string from;
    std::string to;
};
struct Unlinked {
    std::string name;
};
using NameChange = std::variant<Named, Renamed, Unlinked>;

void Apply(Names& names, const NameChange& change)
{
    if (const auto* named = std::get_if<Named>(&change)) {
        names[named->name] = named->file;
    } else if (const auto* renamed = std::get_if<Renamed>(&change)) {
        const auto from = names.find(renamed->from);
        if (from == names.end())
            return;
        const FileId file = from->second;
        names.erase(from);
        names[renamed->to] = file;
    } else {
        names.erase(std::get<Unlinked>(change).name);
    }
}

struct Write {
    std::size_t offset;
    std::string bytes;
};

// The file's synced bytes with the first `budget` bytes of the writes since.
std::string WithWrites(std::string bytes, const std::vector<Write>& writes, std::size_t budget)
{
    for (const Write& write : writes) {
        const std::size_t count = std::min(budget, write.bytes.size());
        if (count == 0)
            break;
        if (bytes.size() < write.offset + count)
            bytes.resize(write.offset + count, '\0');
        bytes.replace(write.offset, count, write.bytes, 0, count);
        budget -= count;
    }
    return bytes;
}

std::string FromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd hex: " + hex);
    std::string bytes;
    for (std::size_t k = 0; k < hex.size(); k += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    return bytes;
}

class Folder {
public:
    explicit Folder(const std::map<std::string, FileBefore>& before)
    {
        for (const auto& [name, file] : before) {
            const FileId id = NewFile(file.inode);
            synced_[id] = file.bytes;
            names_[name] = syncedNames_[name] = id;
        }
    }

    void Read(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        ino_t inode = 0;
        std::string name;
        if (verb == "tmpfile" && words >> inode) {
            NewFile(inode);
        } else if (verb == "open" && words >> inode >> name) {
            if (const auto there = names_.find(name); there != names_.end())
                live_[inode] = there->second;
            else
                Change(Named{name, NewFile(inode)});
        } else if (verb == "write" && words >> inode) {
            std::size_t offset = 0;
            std::string hex;
            if (!(words >> offset))
                throw std::invalid_argument(line);
            words >> hex;
            written_[File(inode)].push_back({offset, FromHex(hex)});
        } else if (verb == "fsync" && words >> name) {
            if (name == ".") {
                syncedNames_ = names_;
                unsyncedNames_.clear();
            } else if (const auto file = live_.find(static_cast<ino_t>(std::stoull(name))); file != live_.end()) {
                synced_[file->second] = Bytes(file->second);
                written_.erase(file->second);
            }
        } else if (verb == "link" && words >> inode >> name) {
            Change(Named{name, File(inode)});
        } else if (verb == "rename" && words >> name) {
            std::string to;
            if (!(words >> to))
                throw std::invalid_argument(line);
            Change(Renamed{name, to});
        } else if (verb == "unlink" && words >> name) {
            Change(Unlinked{name});
        } else if (verb == "returned") {
            returned_ = true;
        } else {
            throw std::invalid_argument("a line of the log: " + line);
        }
    }

    // Every state a cut now leaves.
    void AddCutStates(std::set<CutState>& states, std::size_t block) const
    {
        Names names = syncedNames_;
        for (std::size_t landed = 0;; ++landed) {
            AddWithData(states, names, block);
            if (landed == unsyncedNames_.size())
                break;
            Apply(names, unsyncedNames_[landed]);
        }
    }

    FolderFiles Now() const
    {
        FolderFiles files;
        for (const auto& [name, file] : names_)
            files[name] = Bytes(file);
        return files;
    }

private:
    FileId NewFile(ino_t inode)
    {
        const FileId id = next_++;
        live_[inode] = id;
        synced_[id];
        return id;
    }

    FileId File(ino_t inode) const
    {
        const auto file = live_.find(inode);
        if (file == live_.end())
            throw std::invalid_argument("a file the log never made: " + std::to_string(inode));
        return file->second;
    }

    void Change(const NameChange& change)
    {
        Apply(names_, change);
        unsyncedNames_.push_back(change);
    }

    const std::vector<Write>& Writes(FileId file) const
    {
        static const std::vector<Write> none;
        const auto written = written_.find(file);
        return written == written_.end() ? none : written->second;
    }

    std::string Bytes(FileId file) const { return WithWrites(synced_.at(file), Writes(file), std::string::npos); }

    // How many of the bytes written since the file's last sync a cut may
    // leave: whole blocks of them, or all.
    std::vector<std::size_t> Landings(FileId file, std::size_t block) const
    {
        std::size_t total = 0;
        for (const Write& write : Writes(file))
            total += write.bytes.size();
        std::vector<std::size_t> landings;
        for (std::size_t landed = 0; landed < total; landed += block)
            landings.push_back(landed);
        landings.push_back(total);
        return landings;
    }

    // The states with these names, and each file's data landed as far as a
    // cut may leave it (every combination, as files land independently).
    void AddWithData(std::set<CutState>& states, const Names& names, std::size_t block) const
    {
        std::map<FileId, std::vector<std::string>> contents;
        for (const auto& [name, file] : names)
            if (!contents.count(file))
                for (const std::size_t landed : Landings(file, block))
                    contents[file].push_back(WithWrites(synced_.at(file), Writes(file), landed));
        // A file with two names has the same bytes under both.
        std::vector<std::map<FileId, std::string>> choices{{}};
        for (const auto& [file, options] : contents) {
            std::vector<std::map<FileId, std::string>> more;
            for (const auto& choice : choices)
                for (const std::string& bytes : options) {
                    more.push_back(choice);
                    more.back()[file] = bytes;
                }
            choices = std::move(more);
        }
        for (const auto& choice : choices) {
            CutState state{{}, returned_};
            for (const auto& [name, file] : names)
                state.files[name] = choice.at(file);
            states.insert(std::move(state));
        }
    }

    FileId next_ = 0;
    std::map<ino_t, FileId> live_;  // what each inode number names now
    Names names_;                   // the folder as the program sees it
    Names syncedNames_;             // its names as of the last sync of the folder
    std::vector<NameChange> unsyncedNames_;
    std::map<FileId, std::string> synced_;          // each file's bytes as of its last sync
    std::map<FileId, std::vector<Write>> written_;  // what was written to it since
    bool returned_ = false;
};

}  // namespace

PowerCut StatesAfterPowerCut(const std::map<std::string, FileBefore>& before, const std::string& log, std::size_t block)
{
    Folder folder(before);
    std::set<CutState> states;
    folder.AddCutStates(states, block);
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        folder.Read(line);
        folder.AddCutStates(states, block);
    }
    return {{states.begin(), states.end()}, folder.Now()};
}

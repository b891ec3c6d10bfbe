// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaderboardFiles.h"

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <QDir>

// Gives the leaderboard tests a directory of their own, a way to make writes fail, and exact file
// contents to compare. The directory and size limit classes change state of the whole process and
// put it back in their destructors, so overlapping objects must end in reverse order of creation.
// The other functions read, write or build files as raw bytes, which keeps Big5 names and CR LF
// intact.
InTemporaryDirectory::InTemporaryDirectory()
{
    char* current = getcwd(nullptr, 0);
    previous_ = current ? current : "/";
    std::free(current);
    if (!directory_.isValid() || chdir(directory_.path().toLocal8Bit().constData()) != 0)
        throw std::runtime_error("cannot enter a temporary directory");
}

InTemporaryDirectory::~InTemporaryDirectory()
{
    if (chdir(previous_.c_str()) != 0)
        std::abort();
}

std::string InTemporaryDirectory::Path() const
{
    return directory_.path().toStdString();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default this signal ends the process; ignored, a write past the limit fails with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit is lowered, so the destructor can raise it again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string LeaderboardFile(const std::string& entries)
{
    std::istringstream pairs(entries);
    std::string text;
    std::string pair;
    for (int rank = 1; rank <= 5; ++rank) {
        if (!(pairs >> pair) || pair.find(':') == std::string::npos)
            throw std::invalid_argument("five name:time pairs needed: " + entries);
        // The last colon splits the pair: a:b:600 gives the name a:b and the time 600.
        const std::size_t colon = pair.rfind(':');
        text += "[n" + std::to_string(rank) + "]\r\n";
        text += "a=" + pair.substr(0, colon) + "\r\n";
        text += "b=" + pair.substr(colon + 1) + "\r\n";
    }
    return text;
}

std::string DefaultLeaderboardFile()
{
    return LeaderboardFile("\xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600");
}

int OtherFiles(const std::string& directory)
{
    const QStringList names = QDir(QString::fromStdString(directory)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return static_cast<int>(names.size() - names.count(QStringLiteral("bomb.ini")));
}

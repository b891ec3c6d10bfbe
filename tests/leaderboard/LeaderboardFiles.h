// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "leaderboard/Failure.h"
#include "leaderboard/Leaderboard.h"
#include "leaderboard/LeaderboardText.h"
#include "leaderboard/ShownText.h"
#include "leaderboard/PlayerName.h"

#include <sys/resource.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

// Runs a test in a fresh empty directory, made the current one for its
// lifetime; bomb.ini goes there.
class InTemporaryDirectory {
public:
    InTemporaryDirectory();
    ~InTemporaryDirectory();
    InTemporaryDirectory(const InTemporaryDirectory&) = delete;
    InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

    std::string Path() const;

private:
    QTemporaryDir directory_;
    std::string previous_;
};

// A real write failure that holds as root too: files may not grow past
// `bytes` while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

std::string FileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A leaderboard file laid out as the program first writes it: sections n1 to
// n5, each with a and b, CR LF line ends. `entries` is five "name:time" pairs
// separated by blanks, names in Big5 bytes.
std::string LeaderboardFile(const std::string& entries);

// The file the game makes at its first start: five times "無" and 600.
std::string DefaultLeaderboardFile();

// Bytes as QTest compares and prints them.
inline QByteArray B(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes);
}

// The files in a directory other than bomb.ini (such as a temporary one left
// behind).
int OtherFiles(const std::string& directory);

// Runs `action` and gives the message of the Failure it throws; an empty text
// when it throws none.
template <typename Action>
QString FailureText(Action&& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

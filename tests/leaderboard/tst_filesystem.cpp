// SPDX-License-Identifier: GPL-3.0-or-later
// The file-system work under the leaderboard: what a read gives for each kind
// of thing at a path, the cause a failed replace keeps, no descriptor left
// open by a failure, and a replace cut short put right.
#include "LeaderboardFiles.h"
#include "leaderboard/ReadRegularFile.h"
#include "leaderboard/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>

#include <filesystem>

namespace {

int OpenDescriptors()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

}  // namespace

class FileSystemTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void failedReplacesKeepTheirCause();
    void theRootFolderHoldsAFileToo();
    void failuresLeaveNoDescriptorOpen();
    void aWriteCutShortBetweenItsRenamesIsUndone();
    void aFileSystemWithoutOwnersIsTidiedToo();
    void onlyRegularFilesAreTidied();
    void aReplacedFileKeepsItsOwnerGroupAndRights_data();
    void aReplacedFileKeepsItsOwnerGroupAndRights();
    void linksFollowedByTheKernelsRule_data();
    void linksFollowedByTheKernelsRule();
};

void FileSystemTest::reads_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("bytes");  // whether bytes are read
    QTest::addColumn<int>("error");   // the errno kept, 0 for none
    QTest::newRow("a file") << "file" << true << 0;
    QTest::newRow("nothing") << "nothing" << false << 0;
    QTest::newRow("a FIFO, never opened") << "fifo" << false << 0;
    QTest::newRow("a directory") << "directory" << false << 0;
    QTest::newRow("a file over the limit") << "large" << false << int(EFBIG);
    QTest::newRow("a file of the limit itself") << "limit" << true << 0;
    // One that grows as it is read, as the kernel's own files say size 0.
    QTest::newRow("a file that holds more than its size says") << "growing" << false << int(EFBIG);
}

void FileSystemTest::reads()
{
    QFETCH(QString, place);
    QFETCH(bool, bytes);
    QFETCH(int, error);
    InTemporaryDirectory directory;
    if (place == QLatin1String("file"))
        WriteFileBytes("bomb.ini", "[n1]\r\n");
    else if (place == QLatin1String("fifo"))
        QVERIFY(mkfifo("bomb.ini", 0644) == 0);
    else if (place == QLatin1String("directory"))
        QVERIFY(mkdir("bomb.ini", 0755) == 0);
    else if (place == QLatin1String("large"))
        WriteFileBytes("bomb.ini", std::string(11, ';'));
    else if (place == QLatin1String("limit"))
        WriteFileBytes("bomb.ini", std::string(10, ';'));
    else if (place == QLatin1String("growing"))
        QVERIFY(symlink("/proc/self/maps", "bomb.ini") == 0);
    const FileRead read = ReadRegularFile(FilePlace("bomb.ini"), 10);
    QCOMPARE(read.bytes.has_value(), bytes);
    if (bytes)
        QCOMPARE(B(*read.bytes), FileBytes("bomb.ini") == std::string(10, ';') ? QByteArray(10, ';')
                                                                               : QByteArray("[n1]\r\n"));
    QCOMPARE(read.error.value(), error);
}

void FileSystemTest::failedReplacesKeepTheirCause()
{
    InTemporaryDirectory directory;
    QCOMPARE(ReplaceFile(FilePlace(directory.Path() + "/missing/bomb.ini"), "x"),
             std::make_error_code(std::errc::no_such_file_or_directory));
    WriteFileBytes("bomb.ini", "old");
    {
        FileSizeLimit full(2);
        QCOMPARE(ReplaceFile(FilePlace("bomb.ini"), "new bytes"), std::make_error_code(std::errc::file_too_large));
    }
    QCOMPARE(FileBytes("bomb.ini"), std::string("old"));
    QCOMPARE(ReplaceFile(FilePlace("bomb.ini"), "new"), std::error_code());
    QCOMPARE(FileBytes("bomb.ini"), std::string("new"));
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

// A game played in the root folder finds the folder its file is in.
void FileSystemTest::theRootFolderHoldsAFileToo()
{
    const FilePlace place("/bomb.ini");
    QVERIFY(place.Folder() >= 0);
    QCOMPARE(place.FolderError(), std::error_code());
}

void FileSystemTest::failuresLeaveNoDescriptorOpen()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", "old");
    WriteFileBytes("large.ini", std::string(100, ';'));
    // A link on the way: each folder it leads through is opened in turn.
    QVERIFY(mkdir("shared", 0755) == 0 && symlink("shared/linked.ini", "link.ini") == 0);
    WriteFileBytes("shared/linked.ini", "old");
    const int before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        FileSizeLimit full(2);
        QVERIFY(ReplaceFile(FilePlace("bomb.ini"), "new bytes"));
        QVERIFY(ReadRegularFile(FilePlace("large.ini"), 10).error);
        QVERIFY(ReplaceFile(FilePlace("link.ini"), "new bytes"));
    }
    QCOMPARE(OpenDescriptors(), before);
}

// A replace that set the old file aside and was killed before the new one
// took the name: the next tidy puts the newest old file back; once the file
// is there, set-aside and temporary files are only removed.
void FileSystemTest::aWriteCutShortBetweenItsRenamesIsUndone()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini.pelmora-11-0.old", "older");
    WriteFileBytes("bomb.ini.pelmora-12-0.old", "old");
    WriteFileBytes("bomb.ini.pelmora-12-0.tmp", "new, unfinished");
    WriteFileBytes("other.pelmora-12-0.old", "someone else's");
    WriteFileBytes("bomb.ini.pelmora-.tmp", "a name of the player's");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    QCOMPARE(utimensat(AT_FDCWD, "bomb.ini.pelmora-11-0.old", times, 0), 0);  // set aside long before
    TidyAfterCutShortWrites(FilePlace("bomb.ini"));
    QCOMPARE(FileBytes("bomb.ini"), std::string("old"));
    QCOMPARE(OtherFiles(directory.Path()), 2);  // other.pelmora-12-0.old, bomb.ini.pelmora-.tmp

    WriteFileBytes("bomb.ini.pelmora-13-0.old", "stale");
    TidyAfterCutShortWrites(FilePlace("bomb.ini"));
    QCOMPARE(FileBytes("bomb.ini"), std::string("old"));
    QCOMPARE(OtherFiles(directory.Path()), 2);
    QCOMPARE(FileBytes("bomb.ini.pelmora-.tmp"), std::string("a name of the player's"));
}

// A file system that keeps no owners shows every file as one user's, the
// folder's (fusefat, mounted by a player, shows root's): the temporary files
// of killed writes there are the player's own. A file of another owner than
// the player and the folder is left alone.
void FileSystemTest::aFileSystemWithoutOwnersIsTidiedToo()
{
    if (geteuid() != 0)
        QSKIP("needs root, to give the folder and the files other owners");
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", "kept");
    WriteFileBytes("bomb.ini.pelmora-12-0.tmp", "killed");
    WriteFileBytes("bomb.ini.pelmora-13-0.tmp", "a third user's");
    QVERIFY(chown(".", 2, 2) == 0 && chown("bomb.ini.pelmora-12-0.tmp", 2, 2) == 0
            && chown("bomb.ini.pelmora-13-0.tmp", 3, 3) == 0);
    TidyAfterCutShortWrites(FilePlace("bomb.ini"));
    QCOMPARE(FileBytes("bomb.ini"), std::string("kept"));
    QVERIFY(access("bomb.ini.pelmora-12-0.tmp", F_OK) != 0);
    QCOMPARE(FileBytes("bomb.ini.pelmora-13-0.tmp"), std::string("a third user's"));
}

// A link or a folder that bears a set-aside or temporary file's name is
// neither put in the leaderboard's place nor removed.
void FileSystemTest::onlyRegularFilesAreTidied()
{
    InTemporaryDirectory directory;
    WriteFileBytes("elsewhere", "not a leaderboard");
    QCOMPARE(symlink("elsewhere", "bomb.ini.pelmora-14-0.old"), 0);
    QCOMPARE(mkdir("bomb.ini.pelmora-15-0.tmp", 0700), 0);
    TidyAfterCutShortWrites(FilePlace("bomb.ini"));
    struct stat status {};
    QVERIFY(lstat("bomb.ini", &status) != 0);
    QVERIFY(lstat("bomb.ini.pelmora-14-0.old", &status) == 0 && S_ISLNK(status.st_mode));
    QVERIFY(lstat("bomb.ini.pelmora-15-0.tmp", &status) == 0 && S_ISDIR(status.st_mode));
}

void FileSystemTest::aReplacedFileKeepsItsOwnerGroupAndRights_data()
{
    QTest::addColumn<unsigned>("owner");
    QTest::addColumn<unsigned>("group");
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("another user's file") << 2u << 2u << 0640u;
    QTest::newRow("another user's file in the player's group") << 2u << 0u << 0644u;
    QTest::newRow("only the group another") << 0u << 3u << 0660u;
    QTest::newRow("the player's own, rights of its own") << 0u << 0u << 0600u;
}

// Root plays in another user's folder, or the file's group is one the
// player shares: the new file is the old one's in owner, group and rights,
// as far as the player may give them.
void FileSystemTest::aReplacedFileKeepsItsOwnerGroupAndRights()
{
    QFETCH(unsigned, owner);
    QFETCH(unsigned, group);
    QFETCH(unsigned, mode);
    if (geteuid() != 0 || getegid() != 0)
        QSKIP("needs root, to give the file other owners");
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", "old");
    QVERIFY(chown("bomb.ini", owner, group) == 0 && chmod("bomb.ini", mode) == 0);
    QCOMPARE(ReplaceFile(FilePlace("bomb.ini"), "new"), std::error_code());
    struct stat status {};
    QVERIFY(stat("bomb.ini", &status) == 0);
    QCOMPARE(FileBytes("bomb.ini"), std::string("new"));
    QCOMPARE(status.st_uid, owner);
    QCOMPARE(status.st_gid, group);
    QCOMPARE(status.st_mode & 07777, mode);
}

void FileSystemTest::linksFollowedByTheKernelsRule_data()
{
    QTest::addColumn<unsigned>("folderMode");
    QTest::addColumn<unsigned>("linkOwner");  // the player is 1000, the folder's owner 2
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link in a shared sticky folder") << 01777u << 3u << false;
    QTest::newRow("the player's own link there") << 01777u << 1000u << true;
    QTest::newRow("the folder owner's link there") << 01777u << 2u << true;
    QTest::newRow("another user's link in a sticky folder not everyone writes") << 01775u << 3u << true;
    QTest::newRow("another user's link in a shared folder that is not sticky") << 0777u << 3u << true;
}

void FileSystemTest::linksFollowedByTheKernelsRule()
{
    QFETCH(unsigned, folderMode);
    QFETCH(unsigned, linkOwner);
    QFETCH(bool, followed);
    QCOMPARE(LinkMayBeFollowed(S_IFDIR | folderMode, 2, linkOwner, 1000), followed);
}

QTEST_APPLESS_MAIN(FileSystemTest)
#include "tst_filesystem.moc"

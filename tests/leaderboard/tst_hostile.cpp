// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and damaged leaderboard files: for each, what the Leaderboard
// command shows, what a win makes of it (the error message, or the file's
// bytes afterwards), and that nothing else of the file is lost.
#include "LeaderboardFiles.h"
#include "leaderboard/Failure.h"
#include "leaderboard/ProfileFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include <QTest>

namespace {

std::string Bytes(const char* bytes, std::size_t size)
{
    return {bytes, size};
}

// The Leaderboard text, or the error message.
QString DisplayText()
{
    QString text;
    const QString failure = FailureText(
        [&] { text = QString::fromStdString(LeaderboardText(ReadLeaderboard(ProfileFile(LeaderboardFilePath())))); });
    return failure.isEmpty() ? text : failure;
}

// Records a win of `seconds` by "N"; gives the error message, or "" when it
// went through.
QString Record(int seconds)
{
    return FailureText([&] { RecordWinningTime(seconds, [](const TextQuestion&) { return std::string("N"); }); });
}

const QString NoEntries = QStringLiteral("排行榜\n1.   秒\n2.   秒\n3.   秒\n4.   秒\n5.   秒\n");

}  // namespace

class HostileFileTest : public QObject {
    Q_OBJECT

private slots:
    void damagedFiles_data();
    void damagedFiles();
    void placesThatAreNoFile_data();
    void placesThatAreNoFile();
    void placesWhereNothingCanBeWritten_data();
    void placesWhereNothingCanBeWritten();
    void linksToFilesAreFollowed();
    void fileReplacedWhileTheGameRuns();
    void aWinAfterTheFolderIsDeleted();
};

void HostileFileTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");      // the Leaderboard text
    QTest::addColumn<QString>("error");      // of a win in 15 s; "" when it is recorded
    QTest::addColumn<QByteArray>("after");   // the file after that win

    const QString noNumber = QStringLiteral("'' is not a valid integer value");
    // As a first leaderboard cut short leaves it: played on as one with no
    // entries, and the win fills it.
    QTest::newRow("an empty file") << QByteArray() << NoEntries << QString()
                                   << B(LeaderboardFile("N:15 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600"));
    QTest::newRow("no line ends") << QByteArray("[n1]a=A b=10 [n2]a=B b=20") << NoEntries << noNumber
                                  << QByteArray("[n1]a=A b=10 [n2]a=B b=20");
    QTest::newRow("only CRs, half a leaderboard")
        << QByteArray("[n1]\ra=A\rb=10\r") << QStringLiteral("排行榜\n1.A   10秒\n2.   秒\n3.   秒\n4.   秒\n5.   秒\n")
        << noNumber << QByteArray("[n1]\ra=A\rb=10\r");

    // Saved by editors: a byte-order mark, old Mac line ends, a NUL before a
    // section. Each reads as the leaderboard it is, and keeps its bytes.
    const std::string entries = LeaderboardFile("A:10 B:20 C:30 D:40 E:50");
    const std::string won = LeaderboardFile("A:10 N:15 B:20 C:30 D:40");
    const QString shownEntries = QStringLiteral("排行榜\n1.A   10秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n");
    const auto crOnly = [](std::string text) { return B(text).replace("\r\n", "\r"); };
    const auto nulBeforeN2 = [](std::string text) { return B(text).replace("[n2]", QByteArray("\0[n2]", 5)); };
    QTest::newRow("a byte-order mark") << B("\xEF\xBB\xBF" + entries) << shownEntries << QString()
                                       << B("\xEF\xBB\xBF" + won);
    QTest::newRow("CR alone ends each line") << crOnly(entries) << shownEntries << QString() << crOnly(won);
    QTest::newRow("a NUL before a section") << nulBeforeN2(entries) << shownEntries << QString() << nulBeforeN2(won);

    const std::string nul = Bytes("A\0B", 3);
    QTest::newRow("a NUL byte in a name moves with it")
        << B(LeaderboardFile("A:10 " + nul + ":20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.A\u2400B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n")
        << QString() << B(LeaderboardFile("A:10 N:15 " + nul + ":20 C:30 D:40"));

    // glibc takes the lone byte 80 for U+0080, a control shown by its code
    // point; the others show as U+FFFD.
    QTest::newRow("bytes that are no Big5 move unchanged")
        << B(LeaderboardFile("A:10 \xFF\x80\xA1:20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.\uFFFD\\u0080\uFFFD   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n")
        << QString() << B(LeaderboardFile("A:10 N:15 \xFF\x80\xA1:20 C:30 D:40"));

    std::string longName;
    for (int i = 0; i < 5000; ++i)
        longName += "\xA7\x41";  // 你
    // Shown cut to 255 characters, and otherwise as stored.
    const QString shownName = QStringLiteral("你").repeated(255);
    QTest::newRow("a name of ten thousand bytes")
        << B(LeaderboardFile("A:10 " + longName + ":20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.%1…   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n").arg(shownName)
        << QString() << B(LeaderboardFile("A:10 N:15 " + longName + ":20 C:30 D:40"));

    const std::string duplicate = "[n2]\r\na=Dup\r\nb=1\r\n";
    QTest::newRow("duplicate sections: the first counts, the others stay")
        << B(LeaderboardFile("A:10 B:20 C:30 D:40 E:50") + duplicate)
        << QStringLiteral("排行榜\n1.A   10秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n") << QString()
        << B(LeaderboardFile("A:10 N:15 B:20 C:30 D:40") + duplicate);

    QTest::newRow("a time beyond 32 bits")
        << B(LeaderboardFile("A:10 B:20 C:30 D:40 E:4294967296"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   4294967296秒\n")
        << QStringLiteral("'4294967296' is not a valid integer value")
        << B(LeaderboardFile("A:10 B:20 C:30 D:40 E:4294967296"));

    // A time of 900,000 letters: the Leaderboard box shows 255 of them, and a
    // win's error message quotes 127 from each end.
    const std::string letters = "a" + std::string(899998, 'x') + "z";
    QTest::newRow("a time of 900,000 letters")
        << B(LeaderboardFile("A:" + letters + " B:20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   %1…秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n")
               .arg(QStringLiteral("a") + QString(254, QLatin1Char('x')))
        << QStringLiteral("'a%1…%2z' is not a valid integer value")
               .arg(QString(126, QLatin1Char('x')), QString(126, QLatin1Char('x')))
        << B(LeaderboardFile("A:" + letters + " B:20 C:30 D:40 E:50"));

    // Up to 1 MiB a file is read; a larger one is refused and left as it is.
    std::string filler;
    while (filler.size() < 1000 * 1000)
        filler += "; a megabyte of comments, kept as they are\r\n";
    QTest::newRow("a megabyte")
        << B(filler + LeaderboardFile("A:10 B:20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n") << QString()
        << B(filler + LeaderboardFile("A:10 N:15 B:20 C:30 D:40"));
    const std::string tooLarge = filler + filler + LeaderboardFile("A:10 B:20 C:30 D:40 E:50");
    const QString refused = QStringLiteral("Unable to read %1/bomb.ini: it is larger than a leaderboard can be (1 MiB)");
    QTest::newRow("two megabytes") << B(tooLarge) << refused << refused << B(tooLarge);
}

void HostileFileTest::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    QFETCH(QByteArray, after);

    InTemporaryDirectory directory;
    const QString here = QString::fromStdString(directory.Path());
    WriteFileBytes("bomb.ini", file.toStdString());
    EnsureLeaderboardFile();
    QCOMPARE(B(FileBytes("bomb.ini")), file);
    const auto withPath = [&](const QString& text) { return text.contains(QLatin1String("%1")) ? text.arg(here) : text; };
    QCOMPARE(DisplayText(), withPath(shown));
    QCOMPARE(Record(15), withPath(error));
    QCOMPARE(B(FileBytes("bomb.ini")), after);
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void HostileFileTest::placesThatAreNoFile_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("a directory") << "directory";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a device node") << "device";
    QTest::newRow("a link to a directory") << "link to directory";
    QTest::newRow("a link to a FIFO") << "link to fifo";
    QTest::newRow("a link to a device node") << "link to device";
    QTest::newRow("a dangling link") << "dangling link";
    QTest::newRow("a dangling link into a missing directory") << "link into nowhere";
    QTest::newRow("a link loop") << "link loop";
}

// Whatever stands at bomb.ini that is no file (or link to one) is never
// opened, replaced or followed to make a file: start-up says it cannot write,
// the Leaderboard command and a win say they cannot read, and the thing stays
// as it was.
void HostileFileTest::placesThatAreNoFile()
{
    QFETCH(QString, place);
    InTemporaryDirectory directory;
    const std::string path = directory.Path() + "/bomb.ini";
    QVERIFY(QDir().mkdir(QStringLiteral("other")));
    const auto makeSocket = [](const char* name) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, name);
        const bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return made;
    };
    const bool root = geteuid() == 0;
    if (place == QLatin1String("directory"))
        QVERIFY(mkdir("bomb.ini", 0755) == 0);
    else if (place == QLatin1String("fifo"))
        QVERIFY(mkfifo("bomb.ini", 0644) == 0);
    else if (place == QLatin1String("socket"))
        QVERIFY(makeSocket("bomb.ini"));
    else if (place == QLatin1String("device") && root)
        QVERIFY(mknod("bomb.ini", S_IFCHR | 0666, makedev(1, 5)) == 0);  // as /dev/zero
    else if (place == QLatin1String("link to directory"))
        QVERIFY(symlink("other", "bomb.ini") == 0);
    else if (place == QLatin1String("link to fifo"))
        QVERIFY(mkfifo("other/fifo", 0644) == 0 && symlink("other/fifo", "bomb.ini") == 0);
    else if (place == QLatin1String("link to device") && root)
        QVERIFY(mknod("other/zero", S_IFCHR | 0666, makedev(1, 5)) == 0 && symlink("other/zero", "bomb.ini") == 0);
    else if (place == QLatin1String("dangling link"))
        QVERIFY(symlink("other/victim.conf", "bomb.ini") == 0);
    else if (place == QLatin1String("link into nowhere"))
        QVERIFY(symlink("nowhere/victim.conf", "bomb.ini") == 0);
    else if (place == QLatin1String("link loop"))
        QVERIFY(symlink("bomb.ini", "bomb.ini") == 0);
    else
        QSKIP("device nodes are made as root only");

    struct stat before {};
    QVERIFY(lstat("bomb.ini", &before) == 0);
    const QStringList othersBefore = QDir(QStringLiteral("other")).entryList(QDir::AllEntries | QDir::System);
    QCOMPARE(FailureText([] { EnsureLeaderboardFile(); }),
             QStringLiteral("Unable to write to %1").arg(QString::fromStdString(path)));
    QCOMPARE(DisplayText(), QStringLiteral("Unable to read %1").arg(QString::fromStdString(path)));
    QCOMPARE(Record(15), QStringLiteral("Unable to read %1").arg(QString::fromStdString(path)));

    struct stat after {};
    QVERIFY(lstat("bomb.ini", &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(QDir(QStringLiteral("other")).entryList(QDir::AllEntries | QDir::System), othersBefore);
    QCOMPARE(OtherFiles(directory.Path()), 1);  // "other" alone
}

void HostileFileTest::placesWhereNothingCanBeWritten_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("atStartUp");  // else a rewrite of a file there
    QTest::newRow("a full disk, at start-up") << "full disk" << true;
    QTest::newRow("a full disk, a rewrite") << "full disk" << false;
    QTest::newRow("/proc, where no file can be made even by root, at start-up") << "/proc" << true;
    QTest::newRow("/proc, a rewrite") << "/proc" << false;
    QTest::newRow("a directory of that name, a rewrite") << "directory" << false;
}

// Start-up, or a rewrite of the file, where nothing can be written: "Unable to
// write to <path>", whatever was there stays as it was, and nothing
// half-written is left beside it.
void HostileFileTest::placesWhereNothingCanBeWritten()
{
    QFETCH(QString, place);
    QFETCH(bool, atStartUp);
    InTemporaryDirectory directory;
    const std::string before = LeaderboardFile("a:1 b:2 c:3 d:4 e:5");
    std::string path = directory.Path() + "/bomb.ini";
    if (place == QLatin1String("directory"))
        QVERIFY(mkdir("bomb.ini", 0755) == 0);
    else if (!atStartUp)
        WriteFileBytes("bomb.ini", before);
    if (place == QLatin1String("/proc")) {
        QVERIFY(QDir::setCurrent(QStringLiteral("/proc")));
        path = "/proc/bomb.ini";
    }
    std::optional<FileSizeLimit> full;
    if (place == QLatin1String("full disk"))
        full.emplace(16);
    const QString failure = FailureText([&] {
        if (atStartUp) {
            EnsureLeaderboardFile();
            return;
        }
        ProfileFile file(path);
        file.WriteText("n1", "b", "0");
        file.Flush();
    });
    full.reset();
    QVERIFY(QDir::setCurrent(QString::fromStdString(directory.Path())));
    QCOMPARE(failure, QString::fromStdString("Unable to write to " + path));
    if (place == QLatin1String("directory"))
        QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isDir());
    else if (atStartUp)
        QVERIFY(!QFileInfo::exists(QStringLiteral("bomb.ini")));
    else
        QCOMPARE(B(FileBytes("bomb.ini")), B(before));
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void HostileFileTest::linksToFilesAreFollowed()
{
    InTemporaryDirectory directory;
    QVERIFY(QDir().mkdir(QStringLiteral("shared")));
    WriteFileBytes("shared/real.ini", DefaultLeaderboardFile());
    QVERIFY(symlink("shared/real.ini", "bomb.ini") == 0);
    EnsureLeaderboardFile();
    QCOMPARE(B(FileBytes("shared/real.ini")), B(DefaultLeaderboardFile()));
    // A win rewrites the file the link names; the link stays.
    QCOMPARE(Record(15), QString());
    QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isSymLink());
    QCOMPARE(B(FileBytes("shared/real.ini")), B(LeaderboardFile("N:15 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
    QCOMPARE(QDir(QStringLiteral("shared")).entryList(QDir::Files), QStringList{QStringLiteral("real.ini")});
}

void HostileFileTest::fileReplacedWhileTheGameRuns()
{
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    // Another program puts another leaderboard in its place: the win ranks
    // among what is there now.
    WriteFileBytes("bomb.ini.new", LeaderboardFile("A:1 B:2 C:3 D:4 E:50"));
    QVERIFY(rename("bomb.ini.new", "bomb.ini") == 0);
    QCOMPARE(Record(15), QString());
    QCOMPARE(B(FileBytes("bomb.ini")), B(LeaderboardFile("A:1 B:2 C:3 D:4 N:15")));
    // Emptied: the win goes into the default entries.
    WriteFileBytes("bomb.ini", "");
    QCOMPARE(Record(15), QString());
    QCOMPARE(B(FileBytes("bomb.ini")), B(LeaderboardFile("N:15 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
}

// The folder the game was started in is deleted under it: a win says it
// cannot write, and names the place.
void HostileFileTest::aWinAfterTheFolderIsDeleted()
{
    InTemporaryDirectory directory;
    QVERIFY(QDir().mkdir(QStringLiteral("game")));
    QVERIFY(QDir::setCurrent(QStringLiteral("game")));
    EnsureLeaderboardFile();
    QVERIFY(QDir(QString::fromStdString(directory.Path() + "/game")).removeRecursively());
    QCOMPARE(Record(15), QString::fromStdString("Unable to write to " + directory.Path() + "/game/bomb.ini"));
}

QTEST_APPLESS_MAIN(HostileFileTest)
#include "tst_hostile.moc"

// Hostile and damaged leaderboard files: for each, what the Leaderboard
// command shows, what a win makes of it (the error message, or the file's
// bytes afterwards), and that nothing else of the file is lost.
#include "LeaderboardFiles.h"
#include "common/Failure.h"
#include "leaderboard/ProfileFile.h"

#include <unistd.h>

#include <QtTest>

namespace {

std::string Bytes(const char* bytes, std::size_t size)
{
    return {bytes, size};
}

std::string DisplayText()
{
    return LeaderboardText(ReadLeaderboard(ProfileFile(LeaderboardFilePath())));
}

// Records a win of `seconds` by "N"; gives the error message, or "" when it
// went through.
QString Record(int seconds)
{
    try {
        RecordWinningTime(seconds, [](const TextQuestion&) { return std::string("N"); });
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

const QString NoEntries = QStringLiteral("排行榜\n1.   秒\n2.   秒\n3.   秒\n4.   秒\n5.   秒\n");

}  // namespace

class HostileFileTest : public QObject {
    Q_OBJECT

private slots:
    void damagedFiles_data();
    void damagedFiles();
    void directoryNamedBombIni();
    void symbolicLinksAreFollowed();
    void fileReplacedWhileTheGameRuns();
};

void HostileFileTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");      // the Leaderboard text
    QTest::addColumn<QString>("error");      // of a win in 15 s; "" when it is recorded
    QTest::addColumn<QByteArray>("after");   // the file after that win

    const QString noNumber = QStringLiteral("'' is not a valid integer value");
    QTest::newRow("an empty file") << QByteArray() << NoEntries << noNumber << QByteArray();
    QTest::newRow("no line ends") << QByteArray("[n1]a=A b=10 [n2]a=B b=20") << NoEntries << noNumber
                                  << QByteArray("[n1]a=A b=10 [n2]a=B b=20");
    QTest::newRow("only CRs") << QByteArray("[n1]\ra=A\rb=10\r") << NoEntries << noNumber
                              << QByteArray("[n1]\ra=A\rb=10\r");

    const std::string nul = Bytes("A\0B", 3);
    QTest::newRow("a NUL byte in a name moves with it")
        << B(LeaderboardFile("A:10 " + nul + ":20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.A%1B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n").arg(QChar(0))
        << QString() << B(LeaderboardFile("A:10 N:15 " + nul + ":20 C:30 D:40"));

    // glibc takes the lone byte 80 for U+0080; the others show as U+FFFD.
    QTest::newRow("bytes that are no Big5 move unchanged")
        << B(LeaderboardFile("A:10 \xFF\x80\xA1:20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.\uFFFD\u0080\uFFFD   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n")
        << QString() << B(LeaderboardFile("A:10 N:15 \xFF\x80\xA1:20 C:30 D:40"));

    std::string longName;
    for (int i = 0; i < 5000; ++i)
        longName += "\xA7\x41";  // 你
    QTest::newRow("a name of ten thousand bytes")
        << B(LeaderboardFile("A:10 " + longName + ":20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.%1   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n")
               .arg(QString(5000, QChar(0x4F60)))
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

    std::string filler;
    while (filler.size() < 3 * 1024 * 1024)
        filler += "; three megabytes of comments, kept as they are\r\n";
    QTest::newRow("a few megabytes")
        << B(filler + LeaderboardFile("A:10 B:20 C:30 D:40 E:50"))
        << QStringLiteral("排行榜\n1.A   10秒\n2.B   20秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n") << QString()
        << B(filler + LeaderboardFile("A:10 N:15 B:20 C:30 D:40"));
}

void HostileFileTest::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    QFETCH(QByteArray, after);

    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", file.toStdString());
    EnsureLeaderboardFile();
    QCOMPARE(B(FileBytes("bomb.ini")), file);
    QCOMPARE(QString::fromStdString(DisplayText()), shown);
    QCOMPARE(Record(15), error);
    QCOMPARE(B(FileBytes("bomb.ini")), after);
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void HostileFileTest::directoryNamedBombIni()
{
    InTemporaryDirectory directory;
    QVERIFY(QDir().mkdir(QStringLiteral("bomb.ini")));
    QVERIFY_THROWS_EXCEPTION(Failure, EnsureLeaderboardFile());
    QCOMPARE(QString::fromStdString(DisplayText()), NoEntries);
    QCOMPARE(Record(15), QStringLiteral("'' is not a valid integer value"));
    QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isDir());
}

void HostileFileTest::symbolicLinksAreFollowed()
{
    InTemporaryDirectory directory;
    QVERIFY(QDir().mkdir(QStringLiteral("kept")));
    // A dangling link: the leaderboard is made where it points.
    QVERIFY(symlink("kept/real.ini", "bomb.ini") == 0);
    EnsureLeaderboardFile();
    QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isSymLink());
    QCOMPARE(B(FileBytes("kept/real.ini")), B(DefaultLeaderboardFile()));
    // A win rewrites the file the link names; the link stays.
    QCOMPARE(Record(15), QString());
    QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isSymLink());
    QCOMPARE(B(FileBytes("kept/real.ini")), B(LeaderboardFile("N:15 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
    // A link into a directory that is not there: a clear error, nothing made.
    QVERIFY(QFile::remove(QStringLiteral("bomb.ini")));
    QVERIFY(symlink("nowhere/real.ini", "bomb.ini") == 0);
    QVERIFY_THROWS_EXCEPTION(Failure, EnsureLeaderboardFile());
    QVERIFY(QFileInfo(QStringLiteral("bomb.ini")).isSymLink());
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
    // Emptied: the win is refused and the empty file stays.
    WriteFileBytes("bomb.ini", "");
    QCOMPARE(Record(15), QStringLiteral("'' is not a valid integer value"));
    QCOMPARE(FileBytes("bomb.ini"), std::string());
}

QTEST_APPLESS_MAIN(HostileFileTest)
#include "tst_hostile.moc"

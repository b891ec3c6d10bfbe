// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard in bomb.ini: the default file, ranking a time, recording a
// win byte for byte, the errors, and the text the menu shows.
#include "LeaderboardFiles.h"
#include "leaderboard/Failure.h"
#include "leaderboard/ProfileFile.h"

#include <malloc.h>

#include <QTest>

#include <vector>

namespace {

// Answers the name question with `name` and remembers that it was asked.
struct NameGiver {
    std::string name;
    // The tests read its size to tell how often the name was asked for. It stays empty when a
    // recording stops before the question.
    std::vector<TextQuestion> asked;
    // The returned function holds a pointer to this object, so the NameGiver must outlive it and
    // stay where it is. The tests keep it in a local variable and pass the function straight to
    // RecordWinningTime.
    AskText Ask()
    {
        // Captured by pointer and not by copy, as a copy would collect its questions where the
        // test cannot see them.
        return [this](const TextQuestion& question) {
            asked.push_back(question);
            return name;
        };
    }
};

// startUpWritesTheDefaultFile compares this with bytes spelled out by hand, so the other tests can
// use it as a known starting file.
const std::string DefaultFile = DefaultLeaderboardFile();

}  // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is no
// test: it fills the table of rows for the slot of the same name without that ending, which then
// runs once a row and takes its columns by name with QFETCH.
class LeaderboardTest : public QObject {
    Q_OBJECT

private slots:
    void startUpWritesTheDefaultFile();
    void startUpLeavesAnyFileOfThatName_data();
    void startUpLeavesAnyFileOfThatName();

    void strToInt_data();
    void strToInt();
    void aLongTimeIsQuotedShortenedInTheMiddle_data();
    void aLongTimeIsQuotedShortenedInTheMiddle();
    void rankForTime_data();
    void rankForTime();

    void recordingRewritesTheRanks_data();
    void recordingRewritesTheRanks();
    void nameQuestion();
    void recordingInAHandEditedFileChangesOnlyValues();
    void storedTimeThatIsNoNumberStopsTheRecording_data();
    void storedTimeThatIsNoNumberStopsTheRecording();
    void failedRecordingLeavesTheFileAsItWas();
    void namesBig5CannotHold_data();
    void namesBig5CannotHold();

    void leaderboardText_data();
    void leaderboardText();
    void conversionsLeaveNoConverterBehind();
};

void LeaderboardTest::startUpWritesTheDefaultFile()
{
    // Comes before any file is touched: the relative name bomb.ini means the file in this
    // directory, as the absolute path checked below shows.
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    // Spelled out here and not built with a helper, so that an error in the helper cannot hide the
    // same error in the file. B5 4C is 無 in Big5. A hex escape takes in every hex digit that
    // follows, so a character that is none, here the carriage return's escape, has to come next.
    const std::string expected =
        "[n1]\r\na=\xB5\x4C\r\nb=600\r\n[n2]\r\na=\xB5\x4C\r\nb=600\r\n[n3]\r\na=\xB5\x4C\r\nb=600\r\n"
        "[n4]\r\na=\xB5\x4C\r\nb=600\r\n[n5]\r\na=\xB5\x4C\r\nb=600\r\n";
    QCOMPARE(B(FileBytes(directory.Path() + "/bomb.ini")), B(expected));
    QCOMPARE(B(DefaultFile), B(expected));
    // The default file is made without leaving a temporary file beside it.
    QCOMPARE(OtherFiles(directory.Path()), 0);
    QCOMPARE(QString::fromStdString(LeaderboardFilePath()), QString::fromStdString(directory.Path() + "/bomb.ini"));
}

void LeaderboardTest::startUpLeavesAnyFileOfThatName_data()
{
    QTest::addColumn<QByteArray>("content");
    // An empty file still counts as a file: start-up writes the defaults only where nothing bears
    // the name.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no sections") << QByteArray("just text");
    QTest::newRow("half a leaderboard") << QByteArray("[n1]\na=x\n");
}

void LeaderboardTest::startUpLeavesAnyFileOfThatName()
{
    QFETCH(QByteArray, content);
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", content.toStdString());
    EnsureLeaderboardFile();
    QCOMPARE(B(FileBytes("bomb.ini")), content);
}

void LeaderboardTest::strToInt_data()
{
    // In the rows that do not convert, the value column is only a filler: strToInt checks the
    // error message there and never looks at it.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
    QTest::newRow("negative") << QByteArray("-5") << true << -5;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // One more than the largest 32-bit int, 2147483647, so it has to be refused and not wrap to a
    // negative time.
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    // Stricter than the C library's strtol, which would skip this blank and give 5.
    QTest::newRow("leading blank") << QByteArray(" 5") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("5 ") << false << 0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
}

void LeaderboardTest::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, converts);
    QFETCH(int, value);
    if (converts) {
        QCOMPARE(StrToInt(text.toStdString()), value);
        return;
    }
    // The message quotes the text as it was given, blanks included, and an empty text leaves just
    // the two quotation marks.
    QCOMPARE(FailureText([&] { StrToInt(text.toStdString()); }),
             QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// A box shows the message at once, however long the stored time: up to 255
// characters it is quoted whole, a longer one keeps 127 characters at each
// end around "…".
void LeaderboardTest::aLongTimeIsQuotedShortenedInTheMiddle_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("quoted");
    // 127 + 1 + 127 makes 255 characters, so a shortened text is as long as the longest one quoted
    // whole.
    const QString ends = QString(127, QLatin1Char('a')) + QStringLiteral("…") + QString(127, QLatin1Char('c'));
    QTest::newRow("255 characters") << QByteArray(255, 'x') << QString(255, QLatin1Char('x'));
    // The first length to be cut: 127 a, one b and 128 c. The b and one c give way to the "…",
    // which leaves 127 c at the end.
    QTest::newRow("256 characters")
        << QByteArray(127, 'a') + 'b' + QByteArray(128, 'c') << ends;
    // 127 + 899746 + 127 is 900,000; all the b in the middle are dropped.
    QTest::newRow("900,000 characters")
        << QByteArray(127, 'a') + QByteArray(899746, 'b') + QByteArray(127, 'c') << ends;
    // Length is counted in characters and not in bytes: 300 characters are 600 bytes of Big5, and
    // the cut keeps 127 whole ones (U+7121, 無) at each end, never half of a two-byte character.
    const QString big5Ends = QString(127, QChar(0x7121)) + QStringLiteral("…") + QString(127, QChar(0x7121));
    QTest::newRow("300 Big5 characters") << QByteArray("\xB5\x4C").repeated(300) << big5Ends;
}

void LeaderboardTest::aLongTimeIsQuotedShortenedInTheMiddle()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, quoted);
    QCOMPARE(FailureText([&] { StrToInt(text.toStdString()); }),
             QStringLiteral("'%1' is not a valid integer value").arg(quoted));
}

// A win takes the topmost rank whose stored time is greater than its own, and 0 means that there
// is none.
void LeaderboardTest::rankForTime_data()
{
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("newTime");
    QTest::addColumn<int>("rank");
    QTest::newRow("a default file and 42 s") << "600 600 600 600 600" << "42" << 1;
    QTest::newRow("a default file and 600 s") << "600 600 600 600 600" << "600" << 0;
    QTest::newRow("a default file and 601 s") << "600 600 600 600 600" << "601" << 0;
    // 30 is not less than the 30 at rank 3, but it is less than the 40 at rank 4: whoever had the
    // time first stays above.
    QTest::newRow("a tie goes below") << "10 20 30 40 50" << "30" << 4;
    QTest::newRow("the best") << "10 20 30 40 50" << "5" << 1;
    QTest::newRow("the last") << "10 20 30 40 50" << "45" << 5;
    QTest::newRow("a tie with the last") << "10 20 30 40 50" << "50" << 0;
    // Rank 2 holds 5, which is better than 7, yet rank 1 holds 10, which is not. The ranking does
    // not stop at the better time, so the win goes above both.
    QTest::newRow("out of order, by hand") << "10 5 30 40 50" << "7" << 1;
    // Times are compared as numbers: 007 ties with 7, so the win goes below it, to the rank of the
    // 8.
    QTest::newRow("leading zeros") << "007 8 9 10 11" << "7" << 2;
}

void LeaderboardTest::rankForTime()
{
    QFETCH(QString, times);
    QFETCH(QString, newTime);
    QFETCH(int, rank);
    Leaderboard entries;
    const QStringList parts = times.split(QLatin1Char(' '));
    // Each row has to give exactly five times, as parts is indexed without a check. The name plays
    // no part in the ranking.
    for (int k = 0; k < 5; ++k)
        entries[k] = {"x", parts[k].toStdString()};
    QCOMPARE(RankForTime(newTime.toStdString(), entries), rank);
}

void LeaderboardTest::recordingRewritesTheRanks_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("after");

    const QByteArray ranked = B(LeaderboardFile("A:10 B:20 C:30 D:40 E:50"));
    QTest::newRow("rank 1") << ranked << 5 << "N" << B(LeaderboardFile("N:5 A:10 B:20 C:30 D:40"));
    // 15 is less than B's 20, so N takes rank 2; B, C and D each move down one, and E falls off
    // the end.
    QTest::newRow("rank 2") << ranked << 15 << "N" << B(LeaderboardFile("A:10 N:15 B:20 C:30 D:40"));
    QTest::newRow("rank 3") << ranked << 25 << "N" << B(LeaderboardFile("A:10 B:20 N:25 C:30 D:40"));
    QTest::newRow("rank 4, a tie below") << ranked << 30 << "N" << B(LeaderboardFile("A:10 B:20 C:30 N:30 D:40"));
    QTest::newRow("rank 5") << ranked << 45 << "N" << B(LeaderboardFile("A:10 B:20 C:30 D:40 N:45"));
    QTest::newRow("rank 0 writes nothing") << ranked << 55 << "N" << ranked;
    // The name is typed in UTF-8 and stored in Big5, where the second byte of each of these three
    // characters is 5C, the backslash. None of them may be taken for an escape or doubled.
    QTest::newRow("a default file and 42 s")
        << B(DefaultFile) << 42 << "許功蓋"
        << B(LeaderboardFile("\xB3\x5C\xA5\x5C\xBB\x5C:42 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600"));
    QTest::newRow("a default file and 600 s") << B(DefaultFile) << 600 << "N" << B(DefaultFile);
    QTest::newRow("out of order, by hand") << B(LeaderboardFile("A:10 B:5 C:30 D:40 E:50")) << 7 << "N"
                                           << B(LeaderboardFile("N:7 A:10 B:5 C:30 D:40"));
    // The stored times move as text. Passed through a number, 007 would come back as 7.
    QTest::newRow("leading zeros move unchanged") << B(LeaderboardFile("A:007 B:020 C:30 D:40 E:50")) << 3 << "N"
                                                  << B(LeaderboardFile("N:3 A:007 B:020 C:30 D:40"));
    // 5D and 5C are the second bytes of two-byte characters here, while the ']' in B's name is a
    // character of its own. A search for brackets byte by byte must not end a section or a name at
    // either.
    QTest::newRow("Big5 names whose trail bytes look like ']' and '\\' move byte for byte")
        << B(LeaderboardFile("\xBA\x5D\xB3\x5C:10 \xB3\x5C]:20 C:30 D:40 E:50")) << 1 << "N"
        << B(LeaderboardFile("N:1 \xBA\x5D\xB3\x5C:10 \xB3\x5C]:20 C:30 D:40"));
    // A player who types nothing is still recorded, with nothing after "a=".
    QTest::newRow("an empty name") << ranked << 5 << "" << B(LeaderboardFile(":5 A:10 B:20 C:30 D:40"));
    QTest::newRow("a time of zero") << ranked << 0 << "N" << B(LeaderboardFile("N:0 A:10 B:20 C:30 D:40"));
    // Reading drops blanks around a value: they are dropped before writing.
    QTest::newRow("blanks around a name") << ranked << 5 << "  N M  "
                                          << B(LeaderboardFile("N_M:5 A:10 B:20 C:30 D:40")).replace("N_M", "N M");
}

void LeaderboardTest::recordingRewritesTheRanks()
{
    QFETCH(QByteArray, before);
    QFETCH(int, seconds);
    QFETCH(QString, typed);
    QFETCH(QByteArray, after);

    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", before.toStdString());
    NameGiver player{typed.toStdString(), {}};
    RecordWinningTime(seconds, player.Ask());
    QCOMPARE(B(FileBytes("bomb.ini")), after);
    QCOMPARE(OtherFiles(directory.Path()), 0);

    // The name is asked on every win, also one that ranks nowhere.
    QCOMPARE(player.asked.size(), std::size_t{1});
    // Reached only if the question was asked, as a QCOMPARE that fails leaves the test function;
    // asked[0] would otherwise read past the end of an empty vector.
    QCOMPARE(player.asked[0].prompt, NameQuestion().prompt);
}

void LeaderboardTest::nameQuestion()
{
    const TextQuestion question = NameQuestion();
    QCOMPARE(QString::fromStdString(question.caption), QStringLiteral("排行榜"));
    QCOMPARE(QString::fromStdString(question.prompt), QStringLiteral("請輸入你的大名:      "));
    QVERIFY(question.initial.empty());
    QCOMPARE(question.maxLength, std::size_t{255});
}

void LeaderboardTest::recordingInAHandEditedFileChangesOnlyValues()
{
    InTemporaryDirectory directory;
    // The section and keys of rank 1 are in capitals with blanks around them, and LF alone ends
    // the lines. If "B = 10" were not found, its time would read as empty and the recording would
    // stop with an error.
    WriteFileBytes("bomb.ini",
                   "; kept by hand\n"
                   "[N1]\n"
                   "  A = \xA5\xD2\n"
                   "  B = 10\n"
                   "\n"
                   "[n2]\na=\xA4\x41\nb=20\n"
                   "[n3]\na=c\nb=30\n"
                   "[n4]\na=d\nb=40\n"
                   "[n5]\na=e\nb=50\n"
                   "[other]\nkept=yes\n");
    NameGiver player{"新", {}};
    RecordWinningTime(15, player.Ask());
    // 15 goes below the 10 of [N1], so that section keeps its odd spelling. The ranks under it get
    // new values only, with 新 stored as B7 73, and the comment, the blank line, the LF line ends
    // and [other] stay.
    QCOMPARE(B(FileBytes("bomb.ini")), QByteArray("; kept by hand\n"
                                                  "[N1]\n"
                                                  "  A = \xA5\xD2\n"
                                                  "  B = 10\n"
                                                  "\n"
                                                  "[n2]\na=\xB7\x73\nb=15\n"
                                                  "[n3]\na=\xA4\x41\nb=20\n"
                                                  "[n4]\na=c\nb=30\n"
                                                  "[n5]\na=d\nb=40\n"
                                                  "[other]\nkept=yes\n"));
}

void LeaderboardTest::storedTimeThatIsNoNumberStopsTheRecording_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in n3") << B(LeaderboardFile("A:10 B:20 C:abc D:40 E:50"))
                                   << "'abc' is not a valid integer value";
    // Both rank 2 and rank 4 are bad. The times are converted from rank 5 upwards, so the y of
    // rank 4 is met first.
    QTest::newRow("the first in the order 5 to 1") << B(LeaderboardFile("A:10 B:x C:30 D:y E:50"))
                                                   << "'y' is not a valid integer value";
    // Rank 5 has no section here; its time reads as an empty text, which is no number.
    QTest::newRow("a missing key") << QByteArray("[n1]\r\na=A\r\nb=10\r\n") << "'' is not a valid integer value";
    QTest::newRow("beyond 32 bits") << B(LeaderboardFile("A:10 B:20 C:30 D:40 E:9999999999"))
                                    << "'9999999999' is not a valid integer value";
}

void LeaderboardTest::storedTimeThatIsNoNumberStopsTheRecording()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, message);
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", before.toStdString());
    NameGiver player{"N", {}};
    QCOMPARE(FailureText([&] { RecordWinningTime(5, player.Ask()); }), message);
    // The times are ranked before the name is asked for, so the player is not asked for a name
    // that could not be stored.
    QVERIFY(player.asked.empty());
    QCOMPARE(B(FileBytes("bomb.ini")), before);

    // A file deleted since start-up is made again, and the win goes in.
    QFile::remove(QStringLiteral("bomb.ini"));
    RecordWinningTime(5, player.Ask());
    QCOMPARE(B(FileBytes("bomb.ini")), B(LeaderboardFile("N:5 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
}

void LeaderboardTest::failedRecordingLeavesTheFileAsItWas()
{
    InTemporaryDirectory directory;
    const std::string before = LeaderboardFile("A:10 B:20 C:30 D:40 E:50");
    WriteFileBytes("bomb.ini", before);
    NameGiver player{"N", {}};
    {
        // The five entries take more than 80 bytes, so the write fails part of the way through.
        // The limit ends with this block, before the file is looked at again.
        FileSizeLimit full(40);
        QCOMPARE(FailureText([&] { RecordWinningTime(5, player.Ask()); }),
                 QString::fromStdString("Unable to write to " + directory.Path() + "/bomb.ini"));
    }
    // The write comes after the question, so here the player has answered already, unlike with a
    // stored time that is no number.
    QCOMPARE(player.asked.size(), std::size_t{1});
    QCOMPARE(B(FileBytes("bomb.ini")), B(before));
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void LeaderboardTest::namesBig5CannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an emoji") << "Ann😀" << "😀";
    QTest::newRow("a letter outside Big5") << "Łucja" << "Ł";
    QTest::newRow("a letter of three UTF-8 bytes from E0") << "Aक" << "क";
    QTest::newRow("a private-use character") << QString(QChar(0xE000)) << QString(QChar(0xE000));
    // The message names the line break in words, as a raw one would break the message in two.
    QTest::newRow("a line break") << "a\nb" << "換行";
    // Quoted, the override would turn the message around: named instead.
    QTest::newRow("a right-to-left override") << "Ann\u202E" << "「U+202E」";
    QTest::newRow("a left-to-right isolate") << "\u2066Ann" << "「U+2066」";
    // The ends of the ranges of invisible characters (U+0080, the first,
    // is Big5 byte 0x80 itself).
    for (const char16_t code : {0x009F, 0x200B, 0x200F, 0x2028, 0x2060, 0x206F, 0xFFF9, 0xFFFB})
        QTest::addRow("U+%04X", unsigned(code)) << QString(QChar(code)) + "Ann"
                                                << QStringLiteral("「U+%1」").arg(unsigned(code), 4, 16, QLatin1Char('0')).toUpper();
}

void LeaderboardTest::namesBig5CannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString problem = QString::fromStdString(EncodeName(name.toStdString()).problem);
    QVERIFY(!problem.isEmpty());
    QVERIFY(problem.contains(shown));
    // The message must hold no invisible character itself. This goes through UTF-16 units: the two
    // halves of an emoji are surrogates, a category of their own, and pass.
    for (const QChar c : problem)
        QVERIFY(c.category() != QChar::Other_Format && c.category() != QChar::Other_Control);
    QVERIFY(EncodeName("許功蓋 Bob").problem.empty());

    // Should such a name reach the recording after all, nothing is written.
    InTemporaryDirectory directory;
    // Five seconds would take rank 1 in this file, so only the refused name can keep it unchanged.
    WriteFileBytes("bomb.ini", DefaultFile);
    NameGiver player{name.toStdString(), {}};
    QVERIFY_THROWS_EXCEPTION(Failure, RecordWinningTime(5, player.Ask()));
    QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultFile));
}

void LeaderboardTest::leaderboardText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("the default file") << B(DefaultFile)
                                      << "排行榜\n1.無   600秒\n2.無   600秒\n3.無   600秒\n4.無   600秒\n5.無   600秒\n";
    // QByteArray() is null, which leaderboardText takes to mean that no file is written at all. A
    // file that is there but empty would need QByteArray("").
    QTest::newRow("no file") << QByteArray() << "排行榜\n1.   秒\n2.   秒\n3.   秒\n4.   秒\n5.   秒\n";
    QTest::newRow("an empty name and a time that is no number")
        << B(LeaderboardFile(":10 \xB3\x5C\xBA\x5D:abc C:30 D:40 E:50"))
        << "排行榜\n1.   10秒\n2.許榜   abc秒\n3.C   30秒\n4.D   40秒\n5.E   50秒\n";
    // Control characters in a name or a time show as their pictures; a
    // carriage return ends its line in the file, so that what follows it
    // cannot forge a line of the board either.
    QTest::newRow("control characters")
        << B(LeaderboardFile("A:10 X<CR>6.Fake:20 \x1B[2J:30 D\x7F\x01:40<CR>7 E:50")).replace("<CR>", "\r")
        << "排行榜\n1.A   10秒\n2.X   20秒\n3.\u241B[2J   30秒\n4.D\u2421\u2401   40秒\n5.E   50秒\n";
}

void LeaderboardTest::leaderboardText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    InTemporaryDirectory directory;
    if (!file.isNull())
        WriteFileBytes("bomb.ini", file.toStdString());
    const std::string before = FileBytes("bomb.ini");
    const Leaderboard entries = ReadLeaderboard(ProfileFile(LeaderboardFilePath()));
    QCOMPARE(QString::fromStdString(LeaderboardText(entries)), text);
    QCOMPARE(B(FileBytes("bomb.ini")), B(before));
    // Showing the board only reads: it must not make the file where there was none.
    QCOMPARE(QFileInfo::exists(QStringLiteral("bomb.ini")), !file.isNull());
}

// Every name asked and every board shown converts between Big5 and UTF-8;
// each conversion lets its converter go, so that a long session does not
// grow. (Under the sanitizers the heap is theirs, and this shows nothing.)
void LeaderboardTest::conversionsLeaveNoConverterBehind()
{
    Leaderboard entries;
    entries.fill({"\xB5\x4C", "600"});
    // A QVERIFY that fails in here leaves the lambda and not the test; the failure is still
    // counted.
    const auto convert = [&] {
        QVERIFY(EncodeName("無名").problem.empty());
        QVERIFY(!LeaderboardText(entries).empty());
    };
    convert();  // the converters' modules are loaded once, and kept
    // The bytes that glibc's malloc has handed out and not had back.
    const std::size_t before = mallinfo2().uordblks;
    for (int round = 0; round < 2000; ++round)
        convert();
    const std::size_t after = mallinfo2().uordblks;
    // Both are unsigned: if the heap shrank, the plain difference would wrap to a huge number and
    // fail the test.
    const std::size_t grown = after > before ? after - before : 0;
    // 64 KiB over 2000 rounds is under 33 bytes a round, so even a small block kept by each round
    // goes over it, while a little one-time growth does not.
    QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(grown)));
}

// Makes a main() without an application object, which these tests do not need. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(LeaderboardTest)
#include "tst_leaderboard.moc"

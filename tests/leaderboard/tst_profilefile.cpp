// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing INI text byte for byte, and the file on disk: writes
// wait for Flush, which replaces the file whole or fails leaving it as it was.
#include "LeaderboardFiles.h"
#include "leaderboard/Failure.h"
#include "leaderboard/IniText.h"
#include "leaderboard/ProfileFile.h"

#include <sys/stat.h>

#include <QTest>

namespace {

// 榜 and 許 in Big5: trail bytes that look like ']' and '\'.
const char* const Bang = "\xBA\x5D";
const char* const Xu = "\xB3\x5C";

}  // namespace

// Qt Test runs each private slot as a test of its own. The first three tests work on text in
// memory through IniValue and WithIniValue; the last four go through ProfileFile and a temporary
// directory.
class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with the slot of the same name plus _data and runs it once per row, so
    // the two must be renamed together.
    void readsLeniently_data();
    void readsLeniently();
    void writesOnlyTheValue_data();
    void writesOnlyTheValue();
    void readsBackWhatItWrites();

    // Each of these makes its own temporary directory, so none depends on what another left on
    // disk.
    void writesWaitForFlush();
    void missingFileReadsTheFallback();
    void flushKeepsTheFilesPermissions();
    void valueWithALineBreakIsRefused();
};

void ProfileFileTest::readsLeniently_data()
{
    // Every row must stream its values in this order and with exactly these types. That is why
    // literals are wrapped in QByteArray: Qt Test would store a bare string literal as a QString,
    // which doesn't fit the column.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");

    // The entries become sections n1 to n5, with the name under a and the number under b. So y:20,
    // the third entry, is read as b=20 in n3, and n6 serves below as a section that isn't there.
    const QByteArray standard = B(LeaderboardFile("\xB5\x4C:600 x:10 y:20 z:30 w:40"));
    QTest::newRow("the default layout") << standard << QByteArray("n3") << QByteArray("b") << true << QByteArray("20");
    QTest::newRow("a Big5 name") << standard << QByteArray("n1") << QByteArray("a") << true << QByteArray("\xB5\x4C");
    QTest::newRow("names in any letter case") << QByteArray("[N1]\r\nA=x\r\n") << QByteArray("n1") << QByteArray("a")
                                               << true << QByteArray("x");
    // Blanks and tabs go from both ends, inside the brackets too, but the two blanks within the
    // value stay.
    QTest::newRow("blanks around names and values")
        << QByteArray("  [ n1 ]  \n\t a  =  two words \t\n") << QByteArray("n1") << QByteArray("a") << true
        << QByteArray("two words");
    QTest::newRow("line feeds alone") << QByteArray("[n1]\na=1\n[n2]\na=2\n") << QByteArray("n2") << QByteArray("a")
                                      << true << QByteArray("2");
    // A comment inside the section must not count as the key, and a line without '=' is skipped
    // without ending the section.
    QTest::newRow("comments and junk lines") << QByteArray("; a=no\n[n1]\n;a=no\njunk\na=yes\n") << QByteArray("n1")
                                             << QByteArray("a") << true << QByteArray("yes");
    // Duplicate sections aren't merged: the search ends with the first [n1], so b, which only the
    // second one has, is not found.
    QTest::newRow("the first of duplicate sections") << QByteArray("[n1]\na=first\n[n1]\na=second\nb=2\n")
                                                     << QByteArray("n1") << QByteArray("b") << false << QByteArray();
    // A=2 is a duplicate of a=1 because names match in any letter case; the earlier line wins.
    QTest::newRow("the first of duplicate keys") << QByteArray("[n1]\na=1\nA=2\n") << QByteArray("n1")
                                                 << QByteArray("a") << true << QByteArray("1");
    // An empty value is still found. The optional result keeps it apart from a missing key, for
    // which a caller's fallback would apply.
    QTest::newRow("an empty value") << QByteArray("[n1]\r\na=\r\n") << QByteArray("n1") << QByteArray("a") << true
                                    << QByteArray("");
    // The line a=1 belongs to no section, so it must not be credited to the n1 that follows.
    QTest::newRow("a key before any section") << QByteArray("a=1\n[n1]\nb=2\n") << QByteArray("n1") << QByteArray("a")
                                              << false << QByteArray();
    QTest::newRow("a missing section") << standard << QByteArray("n6") << QByteArray("a") << false << QByteArray();
    QTest::newRow("no line end at all") << QByteArray("[n1]") << QByteArray("n1") << QByteArray("a") << false
                                        << QByteArray();
    // The header is the bytes 5B BA 5D 5D. The first 5D belongs to the character led by BA and
    // only the second closes the name; a plain search for ']' would cut the name down to BA.
    QTest::newRow("a trail byte like ']' in a section name")
        << QByteArray("[") + Bang + "]\r\na=1\r\n" << QByteArray(Bang) << QByteArray("a") << true << QByteArray("1");
    // The names A4 61 and A4 41 differ only in a trail byte that reads as 'a' or 'A'. Folding
    // letter case byte by byte would make two different characters equal.
    QTest::newRow("a trail byte that is a letter is not folded")
        << QByteArray("[\xA4\x61]\na=1\n") << QByteArray("\xA4\x41") << QByteArray("a") << false << QByteArray();
    // The backslash byte 5C has no special meaning in a value, so B3 5C BA 5D comes back
    // unchanged.
    QTest::newRow("trail bytes like '\\' and ']' in a value")
        << QByteArray("[n1]\na=") + Xu + Bang + "\n" << QByteArray("n1") << QByteArray("a") << true
        << QByteArray(Xu) + Bang;
    // The ends of Big5's ranges: a trail byte that could lead the next
    // character (A1, FE), and the lowest lead byte (81), each before ']'.
    QTest::newRow("trail byte A1 before ']'") << QByteArray("[\xA4\xA1]\na=1\n") << QByteArray("\xA4\xA1")
                                              << QByteArray("a") << true << QByteArray("1");
    QTest::newRow("trail byte FE before ']'") << QByteArray("[\xF9\xFE]\na=1\n") << QByteArray("\xF9\xFE")
                                              << QByteArray("a") << true << QByteArray("1");
    QTest::newRow("lead byte 81 with a trail like ']'") << QByteArray("[\x81\x5D]\na=1\n") << QByteArray("\x81\x5D")
                                                        << QByteArray("a") << true << QByteArray("1");
    // FF leads no character: a ']' after it closes the name.
    QTest::newRow("byte FF before ']'") << QByteArray("[\xFF]\na=1\n") << QByteArray("\xFF") << QByteArray("a")
                                        << true << QByteArray("1");
    // A lead byte as the text's very last byte has no trail to look at.
    QTest::newRow("a lead byte at the end") << QByteArray("[n1]\na=1\n[\xA4") << QByteArray("n2")
                                            << QByteArray("a") << false << QByteArray();
    // A lead byte that no trail byte follows stands alone: '=' is no trail.
    QTest::newRow("a lead byte before '='") << QByteArray("[n1]\n\xA4=1\n") << QByteArray("n1")
                                            << QByteArray("\xA4") << true << QByteArray("1");
    // Files that end in a carriage return, or in NUL bytes alone.
    QTest::newRow("CR as the last byte") << QByteArray("[n1]\ra=1\r") << QByteArray("n1") << QByteArray("a") << true
                                         << QByteArray("1");
    // The length is given because the constructor would otherwise stop at the first NUL: 5 bytes
    // for the header line, 4 for a=1 and its line feed, 2 NULs, 11 in all.
    QTest::newRow("a last line of NUL bytes") << QByteArray("[n1]\na=1\n\0\0", 11) << QByteArray("n1")
                                              << QByteArray("b") << false << QByteArray();
}

void ProfileFileTest::readsLeniently()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);

    const auto read = IniValue(text.toStdString(), section.toStdString(), key.toStdString());
    // QCOMPARE leaves the test on a mismatch, so the value below is only taken from a result that
    // holds one.
    QCOMPARE(read.has_value(), found);
    if (found)
        QCOMPARE(B(*read), value);
}

// Each row compares the whole text afterwards, so a change to any byte besides the value or the
// added lines fails it.
void ProfileFileTest::writesOnlyTheValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");

    // Both sections hold b=600. Only the one in n1 may change, which a plain replacement of the
    // text would get wrong.
    QTest::newRow("an existing key in place") << QByteArray("[n1]\r\na=x\r\nb=600\r\n[n2]\r\nb=600\r\n")
                                              << QByteArray("n1") << QByteArray("b") << QByteArray("42")
                                              << QByteArray("[n1]\r\na=x\r\nb=42\r\n[n2]\r\nb=600\r\n");
    // Just the three bytes of 600 are replaced: the blanks on both sides stay, and the names keep
    // the file's spelling, not the caller's.
    QTest::newRow("blanks and letter case kept") << QByteArray("[N1]\n  B =  600  \n") << QByteArray("n1")
                                                 << QByteArray("b") << QByteArray("7")
                                                 << QByteArray("[N1]\n  B =  7  \n");
    QTest::newRow("an empty value filled") << QByteArray("[n1]\r\na=\r\n") << QByteArray("n1") << QByteArray("a")
                                           << QByteArray("z") << QByteArray("[n1]\r\na=z\r\n");
    QTest::newRow("a missing key at the end of its section, before the blank line")
        << QByteArray("[n1]\r\na=x\r\n\r\n[n2]\r\na=y\r\n") << QByteArray("n1") << QByteArray("b") << QByteArray("5")
        << QByteArray("[n1]\r\na=x\r\nb=5\r\n\r\n[n2]\r\na=y\r\n");
    QTest::newRow("a missing section at the end") << QByteArray("; top\r\n[n1]\r\na=x\r\n") << QByteArray("n2")
                                                  << QByteArray("a") << QByteArray("y")
                                                  << QByteArray("; top\r\n[n1]\r\na=x\r\n[n2]\r\na=y\r\n");
    // The unfinished last line is given a line end first, or the new key would run on as a=xb=1.
    // The CR LF comes from the line before.
    QTest::newRow("a last line without its line end, key") << QByteArray("[n1]\r\na=x") << QByteArray("n1")
                                                           << QByteArray("b") << QByteArray("1")
                                                           << QByteArray("[n1]\r\na=x\r\nb=1\r\n");
    QTest::newRow("a last line without its line end, section") << QByteArray("[n1]\na=x") << QByteArray("n2")
                                                               << QByteArray("a") << QByteArray("1")
                                                               << QByteArray("[n1]\na=x\n[n2]\na=1\n");
    QTest::newRow("line feeds alone stay so") << QByteArray("[n1]\na=x\n") << QByteArray("n1") << QByteArray("b")
                                              << QByteArray("2") << QByteArray("[n1]\na=x\nb=2\n");
    // With no line to take the line end from, CR LF is used.
    QTest::newRow("an empty file") << QByteArray() << QByteArray("n1") << QByteArray("a") << QByteArray("\xB5\x4C")
                                   << QByteArray("[n1]\r\na=\xB5\x4C\r\n");
    // If the header weren't recognised, the write would append a second section instead of
    // changing a=1.
    QTest::newRow("a Big5 section name ending in ']'") << QByteArray("[") + Bang + "]\r\na=1\r\n" << QByteArray(Bang)
                                                       << QByteArray("a") << QByteArray("2")
                                                       << QByteArray("[") + Bang + "]\r\na=2\r\n";
    QTest::newRow("a first empty line ended by CR LF sets the line end")
        << QByteArray("\r\n[n1]\r\na=x\r\n") << QByteArray("n1") << QByteArray("b") << QByteArray("9")
        << QByteArray("\r\n[n1]\r\na=x\r\nb=9\r\n");
    // This is the same line the reader picks, so a value written is the value read next.
    QTest::newRow("only the first of duplicate keys")
        << QByteArray("[n1]\na=1\na=1\n") << QByteArray("n1") << QByteArray("a") << QByteArray("9")
        << QByteArray("[n1]\na=9\na=1\n");
    QTest::newRow("a section of its header alone") << QByteArray("[n1]\r\n[n2]\r\na=y\r\n") << QByteArray("n1")
                                                   << QByteArray("a") << QByteArray("x")
                                                   << QByteArray("[n1]\r\na=x\r\n[n2]\r\na=y\r\n");
    QTest::newRow("a last line of a section header alone, without its line end")
        << QByteArray("[n1]\r\na=x\r\n[n2]") << QByteArray("n2") << QByteArray("a") << QByteArray("y")
        << QByteArray("[n1]\r\na=x\r\n[n2]\r\na=y\r\n");
    // The key goes in before [n2], so the last line is not touched and stays without its line end,
    // unlike in the row above.
    QTest::newRow("a missing key in a section before a last line without its line end")
        << QByteArray("[n1]\r\na=x\r\n[n2]") << QByteArray("n1") << QByteArray("b") << QByteArray("5")
        << QByteArray("[n1]\r\na=x\r\nb=5\r\n[n2]");
    // The line feed is at index 0, so there is no byte before it to check for a carriage return.
    QTest::newRow("a first empty line ended by LF") << QByteArray("\n[n1]\na=x\n") << QByteArray("n1")
                                                    << QByteArray("b") << QByteArray("9")
                                                    << QByteArray("\n[n1]\na=x\nb=9\n");
    // A and Z are the ends of the range that is folded; an off-by-one at either end would add a
    // new section or key here.
    QTest::newRow("names from A to Z in any letter case") << QByteArray("[AZ]\nZA=1\n") << QByteArray("az")
                                                          << QByteArray("za") << QByteArray("2")
                                                          << QByteArray("[AZ]\nZA=2\n");
}

void ProfileFileTest::writesOnlyTheValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);

    const std::string written =
        WithIniValue(before.toStdString(), section.toStdString(), key.toStdString(), value.toStdString());
    QCOMPARE(B(written), after);
}

void ProfileFileTest::readsBackWhatItWrites()
{
    std::string text;
    // n1 comes twice, so the last pass must replace the first value with 600, and N2 is read back
    // as n2.
    const char* const names[] = {"n1", "N2", Bang, "n1"};
    const char* const values[] = {"\xB5\x4C", "", "x", "600"};
    for (int i = 0; i < 4; ++i)
        text = WithIniValue(text, names[i], "a", values[i]);
    QCOMPARE(B(*IniValue(text, "n1", "a")), QByteArray("600"));
    QCOMPARE(B(*IniValue(text, "n2", "a")), QByteArray(""));
    QCOMPARE(B(*IniValue(text, Bang, "a")), QByteArray("x"));
}

void ProfileFileTest::writesWaitForFlush()
{
    InTemporaryDirectory directory;
    const std::string path = directory.Path() + "/bomb.ini";
    const std::string before = LeaderboardFile("a:1 b:2 c:3 d:4 e:5");
    WriteFileBytes(path, before);

    ProfileFile file(path);
    file.WriteText("n1", "b", "0");
    // A read through the same object sees the waiting write, while the file on disk still has b=1.
    QCOMPARE(B(file.ReadText("n1", "b", "")), QByteArray("0"));
    QCOMPARE(B(FileBytes(path)), B(before));
    {
        // This object goes out of scope with a write still waiting. Its destructor must drop the
        // write, not flush it.
        ProfileFile released(path);
        released.WriteText("n2", "b", "9");
    }
    QCOMPARE(B(FileBytes(path)), B(before));
    file.Flush();
    // Only n1's b went from 1 to 0. Section n2 still has 2, so the 9 from the released object
    // never reached the file.
    QCOMPARE(B(FileBytes(path)), B(LeaderboardFile("a:0 b:2 c:3 d:4 e:5")));
    QCOMPARE(OtherFiles(directory.Path()), 0);
    // Flushed, the writes are gone: another Flush writes nothing over what
    // came since.
    WriteFileBytes(path, before);
    // The file holds b=1 again; had the flushed write been kept, this call would turn it back into
    // 0.
    file.Flush();
    QCOMPARE(B(FileBytes(path)), B(before));
}

void ProfileFileTest::missingFileReadsTheFallback()
{
    InTemporaryDirectory directory;
    // A path with no file behind it is no error: each read gives the caller's fallback, and the
    // leaderboard comes out with empty names and times.
    const ProfileFile file(directory.Path() + "/bomb.ini");
    QCOMPARE(B(file.ReadText("n1", "a", "fallback")), QByteArray("fallback"));
    const Leaderboard entries = ReadLeaderboard(file);
    for (const LeaderboardEntry& entry : entries)
        QVERIFY(entry.name.empty() && entry.time.empty());
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void ProfileFileTest::flushKeepsTheFilesPermissions()
{
    InTemporaryDirectory directory;
    const std::string path = directory.Path() + "/bomb.ini";
    WriteFileBytes(path, "[n1]\r\nb=1\r\n");
    // Since Flush replaces the file, the new one would get a mode of its own unless the old one is
    // carried over. 0640 is unlike the usual 0644 or 0600, so a lost mode shows.
    chmod(path.c_str(), 0640);
    ProfileFile file(path);
    file.WriteText("n1", "b", "2");
    file.Flush();
    // The word struct is needed because stat is also the name of the function called below.
    struct stat status {};
    QCOMPARE(stat(path.c_str(), &status), 0);
    // The mask removes the file type bits from st_mode and leaves the permissions.
    QCOMPARE(status.st_mode & 07777, mode_t{0640});
}

void ProfileFileTest::valueWithALineBreakIsRefused()
{
    InTemporaryDirectory directory;
    ProfileFile file(directory.Path() + "/bomb.ini");
    // The first value would smuggle in a section header. A lone CR or LF is refused as well, since
    // the reader ends a line at either.
    for (const char* value : {"a\r\n[n9]", "a\nb", "a\rb"}) {
        // The refusal comes from WriteText itself, before any Flush, and its message names the
        // file.
        QCOMPARE(FailureText([&] { file.WriteText("n1", "a", value); }),
                 QString::fromStdString("Unable to write to " + directory.Path() + "/bomb.ini"));
    }
    // No refused value may stay waiting, so this Flush has nothing to write and must not create
    // the file.
    file.Flush();
    QCOMPARE(OtherFiles(directory.Path()), 0);
    // Checked separately because OtherFiles doesn't count bomb.ini: it is 0 in writesWaitForFlush
    // too, where that file exists.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(directory.Path() + "/bomb.ini")));
}

// No application object is created, as none of the tests needs an event loop.
QTEST_APPLESS_MAIN(ProfileFileTest)
#include "tst_profilefile.moc"

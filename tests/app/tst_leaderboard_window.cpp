// SPDX-License-Identifier: GPL-3.0-or-later
// The leaderboard through the window: bomb.ini made at start-up, the
// Leaderboard command, and the name box.
#include "ModalBoxes.h"
#include "WindowTest.h"
#include "app/Guarded.h"
#include "app/boxes/TextInputBox.h"
#include "app/window/CellPanel.h"
#include "app/window/TForm1.h"
#include "leaderboard/ProfileFile.h"

#include <QTest>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// The exact bytes a fresh bomb.ini must hold. Tests compare the whole file with them, so a command
// that merely rewrites or reorders the file fails too.
const std::string DefaultFile = DefaultLeaderboardFile();

// Finds the button by its exact label and clicks the first match. QFAIL returns from this helper
// only, so the caller carries on after a missing button, with the test already marked as failed.
void PressButton(TextInputBox* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(text)));
}

}  // namespace

// The tests count on a window in form_ and a bomb.ini in the current directory before they start:
// the first one only reads the file, others overwrite or remove it.
class LeaderboardWindowTest : public WindowTest {
    Q_OBJECT

public:
    LeaderboardWindowTest() : WindowTest(false) {}

private slots:
    void startUpWritesTheDefaultFile();
    void startUpWhereNothingCanBeWrittenShowsTheErrorAndPlays();
    void leaderboardCommandShowsTheFileAndChangesNothing();
    void leaderboardCommandWithoutAFile();
    void namesAreShownAsTextNotMarkup();
    // Qt Test takes the rows from the slot with the _data suffix and runs the slot of the same
    // name once for each.
    void longNamesKeepTheBoxOnTheScreen_data();
    void longNamesKeepTheBoxOnTheScreen();
    void aFileTooLargeIsRefused();

    void nameBoxShowsTheQuestion();
    void nameBoxAnswers_data();
    void nameBoxAnswers();
    void nameBoxKeepsANameBig5CannotHold();
};

void LeaderboardWindowTest::startUpWritesTheDefaultFile()
{
    QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultFile));
}

void LeaderboardWindowTest::startUpWhereNothingCanBeWrittenShowsTheErrorAndPlays()
{
    // The old window goes before the directory changes, and the new one is made after it, because
    // bomb.ini is looked up in the current directory. /proc takes no new files even from root,
    // where a directory without write permission would not stop a privileged run.
    form_.reset();
    QVERIFY(QDir::setCurrent(QStringLiteral("/proc")));
    form_ = std::make_unique<TForm1>();
    const SeenBox box = CloseNextBox([&] { Guarded([&] { form_->FormCreate(form_.get()); }); });
    QCOMPARE(box.text, QStringLiteral("Unable to write to /proc/bomb.ini."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QStringLiteral("Pelmora"));
    // The failed write must not cut FormCreate short: every cell has to exist, and a new game must
    // still lay mines.
    for (CellPanel* cell : form_->Cells)
        QVERIFY(cell);
    form_->N1Click(nullptr);
    QVERIFY(form_->Board.MineCount > 0);
}

void LeaderboardWindowTest::leaderboardCommandShowsTheFileAndChangesNothing()
{
    // A game is started first so that the timer is running; the check below then shows that the
    // command did not stop it.
    form_->N1Click(nullptr);
    const SeenBox box = CloseNextBox([&] { form_->W1->trigger(); });
    QCOMPARE(box.title, QStringLiteral("Pelmora"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.text,
             QStringLiteral("排行榜\n1.無   600秒\n2.無   600秒\n3.無   600秒\n4.無   600秒\n5.無   600秒\n"));
    QVERIFY(form_->tt1->isActive());
    QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultFile));
}

void LeaderboardWindowTest::leaderboardCommandWithoutAFile()
{
    // Without the file both name and time come out empty, but the fixed parts of each row stay:
    // "1." plus nothing, three blanks, nothing, "秒". Looking at the leaderboard must not create
    // the file either.
    QFile::remove(QStringLiteral("bomb.ini"));
    const SeenBox box = CloseNextBox([&] { form_->W1->trigger(); });
    QCOMPARE(box.text, QStringLiteral("排行榜\n1.   秒\n2.   秒\n3.   秒\n4.   秒\n5.   秒\n"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("bomb.ini")));
}

void LeaderboardWindowTest::namesAreShownAsTextNotMarkup()
{
    // Blanks separate the entries and a colon separates name from time, so the tag is written with
    // an underscore to stay one name.
    WriteFileBytes("bomb.ini", LeaderboardFile("<img_src=x>:10 <b>B</b>:20 C:30 D:40 E:50"));
    const SeenBox box = CloseNextBox([&] { form_->W1->trigger(); });
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY(box.text.contains(QStringLiteral("1.<img_src=x>   10秒\n2.<b>B</b>   20秒\n")));
}

void LeaderboardWindowTest::longNamesKeepTheBoxOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("name");  // Big5, repeated for each rank
    QTest::newRow("Latin without blanks") << QByteArray(400, 'W');
    // Two bytes for one character, so this name is 800 bytes in the file but 400 characters once
    // decoded.
    QTest::newRow("Chinese") << QByteArray("\xA7\x41").repeated(400);  // 你
    QTest::newRow("half a megabyte each") << QByteArray(200000, 'W');
}

// However long the names in the file, the box shows them cut and wrapped,
// within the screen, its OK button reachable.
void LeaderboardWindowTest::longNamesKeepTheBoxOnTheScreen()
{
    QFETCH(QByteArray, name);
    // The name is already in the file's encoding; toStdString on a QByteArray copies the bytes
    // without converting them.
    const std::string entry = name.toStdString() + ":10";
    WriteFileBytes("bomb.ini", LeaderboardFile(entry + " " + entry + " " + entry + " " + entry + " " + entry));
    QElapsedTimer shown;
    shown.start();
    const SeenBox box = CloseNextBox([&] { form_->W1->trigger(); });
    qInfo("box shown and closed in %lld ms", static_cast<long long>(shown.elapsed()));
    // The names as stored, cut: the box breaks their lines without adding
    // characters a screen reader or a copy would get.
    const QString shownName = QString::fromStdString(DisplayedText(name.toStdString()));
    // The expected text comes from DisplayedText itself, so its length is pinned here. The cut
    // counts decoded characters, not bytes: 400 W and 400 Chinese characters both end at 256.
    QCOMPARE(shownName.size(), 256);
    QVERIFY(box.text.contains(QStringLiteral("1.") + shownName + QStringLiteral("   10秒\n")));
    QVERIFY(!box.text.contains(QChar(0x200B)));
    QVERIFY(box.textFits);
    QCOMPARE(box.textReadings, 1);  // the box's description, not the label that wraps it too
    QVERIFY2(box.screen.contains(box.frame), qPrintable(QStringLiteral("box at %1,%2 %3x%4 on a %5x%6 screen")
                                                           .arg(box.frame.x()).arg(box.frame.y())
                                                           .arg(box.frame.width()).arg(box.frame.height())
                                                           .arg(box.screen.width()).arg(box.screen.height())));
}

void LeaderboardWindowTest::aFileTooLargeIsRefused()
{
    // The padding alone is one byte over the limit, and the valid entries come after it. A reader
    // that silently stopped at the limit would never reach them, so only a refusal with an error
    // box passes.
    const std::string tooLarge = std::string(LargestProfileFile + 1, ';') + "\r\n" + DefaultFile;
    WriteFileBytes("bomb.ini", tooLarge);
    const SeenBox box = CloseNextBox([&] { form_->W1->trigger(); });
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith(QStringLiteral("Unable to read ")), qPrintable(box.text));
    QVERIFY(FileBytes("bomb.ini") == tooLarge);
}

void LeaderboardWindowTest::nameBoxShowsTheQuestion()
{
    // Ask does not return while the box is open, so the checks run in the second function, and
    // closing the box there lets the call end.
    RunWithBoxes([&] { TextInputBox::Ask(NameQuestion()); },
                 [&](TextInputBox* box) {
                     QCOMPARE(box->windowTitle(), QStringLiteral("排行榜"));
                     QVERIFY(box->findChild<QLabel*>()->text() == QStringLiteral("請輸入你的大名:      "));
                     QCOMPARE(box->Field()->maxLength(), 255);
                     QVERIFY(box->Field()->text().isEmpty());
                     box->close();
                 });
}

void LeaderboardWindowTest::nameBoxAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");  // "OK", "Cancel", "Esc", "Enter" or "close"
    QTest::addColumn<QString>("name");
    // In Big5 the second byte of each of these three characters is 5C, the ASCII backslash, which
    // breaks code that handles such text byte by byte.
    QTest::newRow("OK with a Chinese name") << "許功蓋" << "OK" << "許功蓋";
    QTest::newRow("Enter with a name") << "Ann" << "Enter" << "Ann";
    // An accepted empty field and a cancelled box give the same result, so a caller cannot tell
    // them apart by the returned name.
    QTest::newRow("OK on an empty field") << "" << "OK" << "";
    QTest::newRow("Cancel gives the empty initial text") << "Ann" << "Cancel" << "";
    QTest::newRow("Esc likewise") << "Ann" << "Esc" << "";
    QTest::newRow("closing the box likewise") << "Ann" << "close" << "";
}

void LeaderboardWindowTest::nameBoxAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, name);

    // A value no row expects. Starting from an empty string would let the rows with an empty name
    // pass even if Ask never delivered an answer.
    std::string given = "not asked";
    RunWithBoxes([&] { given = TextInputBox::Ask(NameQuestion()); },
                 [&](TextInputBox* box) {
                     TypeCommitted(box->Field(), typed);
                     if (answer == QLatin1String("OK") || answer == QLatin1String("Cancel"))
                         PressButton(box, answer);
                     else if (answer == QLatin1String("Enter"))
                         QTest::keyClick(box->Field(), Qt::Key_Return);
                     else if (answer == QLatin1String("Esc"))
                         QTest::keyClick(box->Field(), Qt::Key_Escape);
                     else
                         box->close();
                 });
    QCOMPARE(QString::fromStdString(given), name);
}

void LeaderboardWindowTest::nameBoxKeepsANameBig5CannotHold()
{
    int tries = 0;
    QString problemShown;
    std::string given;
    RunWithBoxes([&] { given = TextInputBox::Ask(NameQuestion()); },
                 [&](TextInputBox* box) {
                     // One call of Ask reaches this function twice: the first answer is refused
                     // and leaves the box open, the second is accepted.
                     if (++tries == 1) {
                         TypeCommitted(box->Field(), QStringLiteral("Ann😀"));
                         QTest::keyClick(box->Field(), Qt::Key_Return);
                         QVERIFY(box->isVisible());
                         QVERIFY(box->Problem()->isVisible());
                         // Copied out because the box is no longer there when the text is checked
                         // after Ask returns.
                         problemShown = box->Problem()->text();
                         QCOMPARE(box->Field()->text(), QStringLiteral("Ann😀"));
                         return;
                     }
                     // The refused text is still in the field, and typing would add to it.
                     box->Field()->clear();
                     TypeCommitted(box->Field(), QStringLiteral("Ann"));
                     QTest::keyClick(box->Field(), Qt::Key_Return);
                 });
    QCOMPARE(tries, 2);
    QVERIFY(problemShown.contains(QStringLiteral("😀")));
    QCOMPARE(QString::fromStdString(given), QStringLiteral("Ann"));
}

// The moc output is included below because the class with Q_OBJECT is declared in this source
// file, not in a header.
QTEST_MAIN(LeaderboardWindowTest)
#include "tst_leaderboard_window.moc"

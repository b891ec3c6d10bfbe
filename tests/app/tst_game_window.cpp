// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games through the real window: QTest clicks and right presses on a
// board the test lays, through the end-of-game boxes and the name box, down
// to the bytes of bomb.ini.
#include "ModalBoxes.h"
#include "WindowTest.h"
#include "app/boxes/LockWaitBox.h"
#include "app/boxes/TextInputBox.h"
#include "app/window/CellPanel.h"
#include "app/window/TForm1.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <memory>

class GameWindowTest : public WindowTest {
    Q_OBJECT

public:
    GameWindowTest() : WindowTest(true) {}

private slots:
    void winAWholeGame();
    void rightDoubleClickFlagsAndUnflags();
    void loseByAWrongFlag();
    void winOnAFullDisk();
    void winWhileAnotherCopyHoldsTheLock_data();
    void winWhileAnotherCopyHoldsTheLock();
    void cellInputBeforeTheFirstGame_data();
    void cellInputBeforeTheFirstGame();
    void middleButtonDoesNothing();

private:
    // Presses a cell as the window system would: through the window.
    void Press(int index, Qt::MouseButton button);
    void DoubleClick(int index, Qt::MouseButton button);

};

void GameWindowTest::Press(int index, Qt::MouseButton button)
{
    CellPanel* cell = form_->Cells[index];
    QTest::mouseClick(form_->windowHandle(), button, {}, cell->mapTo(form_.get(), QPoint(10, 10)));
}

void GameWindowTest::DoubleClick(int index, Qt::MouseButton button)
{
    CellPanel* cell = form_->Cells[index];
    QTest::mouseDClick(form_->windowHandle(), button, {}, cell->mapTo(form_.get(), QPoint(10, 10)));
}

void GameWindowTest::winAWholeGame()
{
    LayMines({0, 33});
    Press(11, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(form_->Cells[11]->DisplayedCell().text), QStringLiteral("1"));
    Press(0, Qt::RightButton);
    QCOMPARE(form_->Cells[0]->Description(), QStringLiteral("旗子"));
    QCOMPARE(form_->Board.FlagCount, 1);
    QTRY_VERIFY_WITH_TIMEOUT(form_->Board.ElapsedSeconds >= 1, 5000);  // a tick of the clock

    // The win's box stays on the screen until the name box has shown, so
    // that the window beneath never has the keyboard between the two.
    bool winBoxShown = false;
    auto answer = [&](TextInputBox* box) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QMessageBox*>(window);
            winBoxShown |= shown && shown->isVisible() && shown->text().startsWith(QStringLiteral("你贏了"));
        }
        TypeCommitted(box->Field(), QStringLiteral("許功蓋"));
        QTest::keyClick(box->Field(), Qt::Key_Return);
    };
    const QList<SeenBox> boxes = RunWithBoxes([&] { Press(33, Qt::RightButton); }, answer);
    QVERIFY2(winBoxShown, "the win's box went before the name box showed");
    // Both gone, the focus is back on the cell the winning flag went on.
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::focusWidget(), form_->Cells[33]);
    const int seconds = form_->Board.ElapsedSeconds;
    QVERIFY(seconds >= 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("你贏了.總共費時%1秒").arg(seconds));
    QCOMPARE(boxes[0].title, QStringLiteral("Pelmora"));
    QVERIFY(!form_->tt1->isActive());
    const std::string entries = "\xB3\x5C\xA5\x5C\xBB\x5C:" + std::to_string(seconds)
                                + " \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600";
    QCOMPARE(B(FileBytes("bomb.ini")), B(LeaderboardFile(entries)));

    // The Leaderboard command shows the new entry.
    const SeenBox shown = CloseNextBox([&] { form_->W1->trigger(); });
    QVERIFY(shown.text.startsWith(QStringLiteral("排行榜\n1.許功蓋   %1秒\n2.無   600秒\n").arg(seconds)));
}

void GameWindowTest::rightDoubleClickFlagsAndUnflags()
{
    LayMines({0, 33});
    DoubleClick(50, Qt::RightButton);
    QCOMPARE(form_->Cells[50]->DisplayedCell().colour, Colour::clGrayText);
    QCOMPARE(form_->Board.FlagCount, 0);

    // A left double click uncovers with its first click; the second press is
    // no click.
    DoubleClick(44, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(form_->Cells[44]->DisplayedCell().text), QStringLiteral("1"));
}

void GameWindowTest::loseByAWrongFlag()
{
    LayMines({0, 33});
    Press(0, Qt::RightButton);
    QList<QString> boardAtMessage;
    const QList<SeenBox> boxes = RunWithBoxes([&] {
        QTimer::singleShot(0, [&] { boardAtMessage << form_->Cells[33]->Description(); });
        Press(34, Qt::RightButton);
    });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("你輸了.判斷錯誤哦!"));
    QCOMPARE(boardAtMessage, QList<QString>{QStringLiteral("未翻開")});
    // A mine the loss shows is a mine; none was stepped on.
    QCOMPARE(form_->Cells[33]->Description(), QStringLiteral("地雷"));
    QCOMPARE(form_->Cells[33]->DisplayedCell().colour, Colour::clRed);
    QVERIFY(form_->tt1->isActive());
}

void GameWindowTest::winOnAFullDisk()
{
    const std::string before = FileBytes("bomb.ini");
    LayMines({0});
    QList<SeenBox> boxes;
    {
        FileSizeLimit full(40);
        boxes = RunWithBoxes([&] { Press(0, Qt::RightButton); },
                             [](TextInputBox* box) { QTest::keyClick(box->Field(), Qt::Key_Return); });
    }
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("你贏了.總共費時")));
    QCOMPARE(boxes[1].icon, QMessageBox::Critical);
    QCOMPARE(boxes[1].text, QStringLiteral("Unable to write to %1/bomb.ini.").arg(QDir::currentPath()));
    QCOMPARE(B(FileBytes("bomb.ini")), B(before));
    // The game goes on.
    LayMines({0, 33});
    QVERIFY(form_->tt1->isActive());
    Press(55, Qt::RightButton);
    QCOMPARE(form_->Board.FlagCount, 1);
}

void GameWindowTest::cellInputBeforeTheFirstGame_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("button");  // a mouse button, or 0 for the key
    QTest::addColumn<int>("key");
    QTest::newRow("a click") << 55 << int(Qt::LeftButton) << 0;
    QTest::newRow("a right-button press") << 7 << int(Qt::RightButton) << 0;
    QTest::newRow("Space") << 42 << 0 << int(Qt::Key_Space);
    QTest::newRow("F") << 42 << 0 << int(Qt::Key_F);
}

// Before the first New Game every cell asks for one in a box, and stays as
// it is.
void GameWindowTest::cellInputBeforeTheFirstGame()
{
    QFETCH(int, cell);
    QFETCH(int, button);
    QFETCH(int, key);
    const SeenBox box = CloseNextBox([&] {
        if (button != 0)
            Press(cell, static_cast<Qt::MouseButton>(button));
        else
            QTest::keyClick(form_->Cells[cell], static_cast<Qt::Key>(key));
    });
    QCOMPARE(box.text, QStringLiteral("請選擇開始新遊戲"));
    QCOMPARE(box.title, QStringLiteral("Pelmora"));
    QCOMPARE(form_->Cells[cell]->DisplayedCell().colour, Colour::clBtnFace);
    QCOMPARE(form_->Board.FlagCount, 0);
}

void GameWindowTest::middleButtonDoesNothing()
{
    LayMines({0});
    Press(7, Qt::MiddleButton);
    QCOMPARE(form_->Cells[7]->DisplayedCell().colour, Colour::clGrayText);
}

void GameWindowTest::winWhileAnotherCopyHoldsTheLock_data()
{
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("the lock freed after 10 s: the win lands") << false;
    QTest::newRow("the player gives up: the win is lost, the file stays") << true;
}

// Another copy of the game holds the folder's lock for ten seconds while a
// game is won: the name is asked at once, the window answers all the while,
// a box says the game waits, and the win lands once the lock is free, or is
// lost, with a message, when the player gives up.
void GameWindowTest::winWhileAnotherCopyHoldsTheLock()
{
    QFETCH(bool, giveUp);
    const std::string before = FileBytes("bomb.ini");
    // flock runs sleep in its own process (--no-fork), which holds the lock
    // and is the one the test ends.
    QProcess other;
    other.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"),
                                          QDir::currentPath(), QStringLiteral("sleep"), QStringLiteral("10")});
    QVERIFY(other.waitForStarted());
    const auto lockTaken = [] {
        const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return taken;
    };
    QVERIFY(QTest::qWaitFor(lockTaken));

    LayMines({0});
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    QString waitText;
    qint64 waitShownAt = -1;
    QElapsedTimer elapsed;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<LockWaitBox*>(QApplication::activeModalWidget());
        if (!box || waitShownAt >= 0)
            return;
        waitShownAt = elapsed.elapsed();
        waitText = box->Text()->text();
        if (giveUp)
            QTimer::singleShot(300, box, [box] { QTest::keyClick(box, Qt::Key_Escape); });
    });
    watch.start(20);
    qint64 named = -1;
    const QList<SeenBox> boxes = RunWithBoxes([&] { Press(0, Qt::RightButton); },
                                              [&](TextInputBox* box) {
                                                  TypeCommitted(box->Field(), QStringLiteral("Ann"));
                                                  elapsed.start();
                                                  QTest::keyClick(box->Field(), Qt::Key_Return);
                                                  named = 0;
                                              });
    const qint64 took = elapsed.elapsed();
    ticker.stop();
    watch.stop();
    other.kill();
    other.waitForFinished();

    QCOMPARE(named, 0);  // asked while the lock was held
    QCOMPARE(waitText, QStringLiteral("另一個 Pelmora 正在寫入排行榜，請稍候…"));
    QVERIFY2(waitShownAt >= 400 && waitShownAt < 2000, qPrintable(QString::number(waitShownAt)));
    // The window's event loop went on: a timer ticked every tenth of a second.
    QVERIFY2(ticks >= took / 100 / 2, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(took)));
    if (giveUp) {
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].text, QStringLiteral("排行榜一直被另一個 Pelmora 使用，這局的成績沒有記錄。"));
        QCOMPARE(B(FileBytes("bomb.ini")), B(before));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(took >= 8000, qPrintable(QString::number(took)));
        QVERIFY(FileBytes("bomb.ini").find("[n1]\r\na=Ann\r\n") == 0);
    }
}

QTEST_MAIN(GameWindowTest)
#include "tst_game_window.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Random input at the real window in every phase of a game: clicks, right
// presses, double clicks and menu commands as fast as the event queue takes
// them, with every box answered. Nothing may crash, the counters must always
// equal the flags on the board, and the cells must show the board state.
// PELMORA_SEED=n replays a run; the seed is printed.
#include "BoardText.h"
#include "BoxAnswerer.h"
#include "LeaderboardFiles.h"
#include "WindowTest.h"
#include "app/boxes/TextInputBox.h"
#include "app/window/CellPanel.h"
#include "app/window/TForm1.h"
#include "leaderboard/ProfileFile.h"

#include <QTest>

#include <QLabel>
#include <QLineEdit>

#include <random>

namespace {

void CheckBoardShown(const TForm1& form)
{
    for (int i = 0; i < CellCount; ++i) {
        QCOMPARE(form.Cells[i]->DisplayedCell().colour, form.Board.Cells[i].colour);
        QCOMPARE(form.Cells[i]->DisplayedCell().text, form.Board.Cells[i].text);
    }
    QCOMPARE(FlagsOnBoard(form.Board), std::make_pair(form.Board.FlagCount, form.Board.CorrectFlagCount));
}

}  // namespace

class RandomWindowTest : public WindowTest {
    Q_OBJECT

public:
    RandomWindowTest() : WindowTest(true) {}

private slots:
    void randomInputNeverBreaksTheGame();
};

void RandomWindowTest::randomInputNeverBreaksTheGame()
{
    const unsigned seed = qEnvironmentVariableIsSet("PELMORA_SEED") ? qEnvironmentVariableIntValue("PELMORA_SEED")
                                                                    : std::random_device{}();
    qInfo("seed %u", seed);
    std::mt19937 random(seed);
    auto chance = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    const QStringList names = {QStringLiteral("Ann"), QStringLiteral("許功蓋"), QString(), QStringLiteral("😀")};
    BoxAnswerer answerer([&](TextInputBox* box) {
        box->Field()->setText(names[chance(names.size())]);
        if (chance(3) == 0 || box->Problem()->isVisible())
            QTest::keyClick(box->Field(), Qt::Key_Escape);
        else
            QTest::keyClick(box->Field(), Qt::Key_Return);
    });

    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const int actions = 20000;
    int wins = 0;
    for (int action = 0; action < actions; ++action) {
        const int cell = chance(CellCount);
        const QPoint at = form_->Cells[cell]->mapTo(form_.get(), QPoint(1 + chance(18), 1 + chance(18)));
        switch (chance(12)) {
        case 0:
            form_->N1->trigger();
            break;
        case 1:
            if (chance(4) == 0)
                form_->W1->trigger();
            else if (chance(4) == 0)
                form_->I1->trigger();
            else
                form_->tt1Timer(form_->tt1);
            break;
        case 2:
            QTest::mouseDClick(form_->windowHandle(), buttons[chance(3)], {}, at);
            break;
        case 3:
            // Flags on every mine: wins happen too.
            for (int i = 0; i < CellCount && form_->Board.MineCount > 0; ++i) {
                if (form_->Board.Mines[i] == 1 && !form_->Board.Cells[i].IsFlagged()) {
                    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, form_->Cells[i]->mapTo(form_.get(), QPoint(10, 10)));
                    CheckBoardShown(*form_);
                }
            }
            wins += !form_->tt1->isActive() && form_->Board.MineCount > 0;
            break;
        default:
            QTest::mouseClick(form_->windowHandle(), buttons[chance(2)], {}, at);
            break;
        }
        CheckBoardShown(*form_);
        if (QTest::currentTestFailed()) {
            qInfo("failed at action %d (seed %u)", action, seed);
            return;
        }
    }
    qInfo("%d actions, %d boxes answered, %d names asked, %d turns ending on a won board", actions, answerer.messages,
          answerer.names, wins);

    // The leaderboard the wins left is whole and in order.
    const Leaderboard entries = ReadLeaderboard(ProfileFile(LeaderboardFilePath()));
    for (int rank = 1; rank < 5; ++rank)
        QVERIFY(StrToInt(entries[rank - 1].time) <= StrToInt(entries[rank].time));

    form_->N3->trigger();
    for (CellPanel* cell : form_->Cells)
        QVERIFY(cell == nullptr);
}

QTEST_MAIN(RandomWindowTest)
#include "tst_random_window.moc"

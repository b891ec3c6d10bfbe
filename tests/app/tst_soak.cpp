// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of whole games through the window, the boxes answered by the
// test: new games, clicks until a mine, flags until a win with the name box,
// the Leaderboard and About boxes. Memory stays flat: the resident size after
// the warm-up and at the end are printed, and may differ by little (not
// checked under AddressSanitizer, whose quarantine grows by design; its leak
// check covers that build).
#include "BoxAnswerer.h"
#include "LeaderboardFiles.h"
#include "ModalBoxes.h"
#include "WindowTest.h"
#include "app/boxes/TextInputBox.h"
#include "app/window/CellPanel.h"
#include "app/window/TForm1.h"

#include <unistd.h>

#include <QTest>

#include <QLineEdit>

#include <fstream>
#include <random>

namespace {

long ResidentKilobytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryChecked = false;
#else
constexpr bool MemoryChecked = true;
#endif

}  // namespace

class SoakTest : public WindowTest {
    Q_OBJECT

public:
    SoakTest() : WindowTest(true) {}

private slots:
    void thousandsOfGamesKeepMemoryFlat();
};

void SoakTest::thousandsOfGamesKeepMemoryFlat()
{
    BoxAnswerer answerer([](TextInputBox* box) {
        box->Field()->setText(QStringLiteral("許功蓋"));
        QTest::keyClick(box->Field(), Qt::Key_Return);
    }, Qt::Key_Return, /*record=*/false);
    std::mt19937 random(12345);

    auto click = [&](int cell, Qt::MouseButton button) {
        QTest::mouseClick(form_->windowHandle(), button, {}, form_->Cells[cell]->mapTo(form_.get(), QPoint(10, 10)));
    };
    const int games = 3000;
    const int warmUp = 300;
    long afterWarmUp = 0;
    int won = 0;
    for (int game = 0; game < games; ++game) {
        if (game == warmUp)
            afterWarmUp = ResidentKilobytes();
        form_->N1->trigger();
        if (game % 3 == 0) {
            for (int i = 0; i < CellCount; ++i) {
                if (form_->Board.Mines[i] == 1)
                    click(i, Qt::RightButton);
            }
            won += !form_->tt1->isActive();
        } else {
            // Clicks until a mine: every cell is then red or button face.
            while (true) {
                const int cell = std::uniform_int_distribution<int>(0, CellCount - 1)(random);
                if (!form_->Board.Cells[cell].IsCovered())
                    continue;
                click(cell, Qt::LeftButton);
                if (form_->Board.Mines[cell] == 1)
                    break;
            }
        }
        LetClosedBoxesGo();
        if (game % 10 == 0) {
            form_->W1->trigger();
            LetClosedBoxesGo();
            form_->I1->trigger();
            LetClosedBoxesGo();
        }
    }
    const long atEnd = ResidentKilobytes();
    qInfo("%d games (%d won), %d boxes answered, %d names asked; resident %ld kB after %d games, %ld kB after %d "
          "(%+ld kB)",
          games, won, answerer.messages, answerer.names, afterWarmUp, warmUp, atEnd, games, atEnd - afterWarmUp);
    QCOMPARE(won, games / 3);
    QCOMPARE(answerer.names, games / 3);
    if (MemoryChecked)
        QVERIFY2(atEnd - afterWarmUp < 4096, "memory grew by 4 MB or more");
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"

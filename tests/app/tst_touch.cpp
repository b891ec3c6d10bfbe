// SPDX-License-Identifier: GPL-3.0-or-later
// A touchscreen on the board, through Qt's touch events: a tap uncovers as a
// click does, a finger held down for the desktop's press-and-hold interval
// flags as the right button does (the flag shows before the finger lifts,
// and the lifting uncovers nothing), and a finger that slides off, a second
// finger or a mouse button held as long do nothing of the kind. While the
// hold counts, the cell's ring stands out on every face, in a light and a
// dark palette.
#include "CellPixels.h"
#include "WindowTest.h"
#include "app/window/CellPanel.h"

#include <QTest>

#include "app/window/CellColours.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QStyleHints>

namespace {

enum class Sequence { Tap, Hold, SlideOff, TwoFingers, TwoCells, MouseHeld };

QPointingDevice* TouchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// The cell as the game has it: "#" covered, else its text.
QString Shown(const TForm1& form, int index)
{
    const Cell& cell = form.Board.Cells[index];
    return cell.IsCovered() && !cell.IsFlagged() ? QStringLiteral("#") : QString::fromStdString(cell.text);
}

}  // namespace

Q_DECLARE_METATYPE(Sequence)

class TouchTest : public WindowTest {
    Q_OBJECT

public:
    TouchTest() : WindowTest(true) {}

private slots:
    void fingers_data();
    void fingers();
    void holdRing_data();
    void holdRing();
};

void TouchTest::fingers_data()
{
    QTest::addColumn<Sequence>("sequence");
    QTest::addColumn<bool>("flagged");  // a flag on the cell before
    QTest::addColumn<QString>("shown");  // the cell afterwards
    QTest::newRow("a tap uncovers") << Sequence::Tap << false << "1";
    QTest::newRow("a tap on a flag does nothing") << Sequence::Tap << true << "X";
    QTest::newRow("a hold flags") << Sequence::Hold << false << "X";
    QTest::newRow("a hold on a flag takes it away") << Sequence::Hold << true << "#";
    QTest::newRow("a finger that slides off does nothing") << Sequence::SlideOff << false << "#";
    QTest::newRow("a second finger on the cell does nothing") << Sequence::TwoFingers << false << "#";
    QTest::newRow("a second finger on another cell does nothing") << Sequence::TwoCells << false << "#";
    QTest::newRow("a mouse button held as long clicks") << Sequence::MouseHeld << false << "1";
}

// On a board with mines at (0,0) and (3,3), fingers on the cell at (1,1).
void TouchTest::fingers()
{
    QFETCH(Sequence, sequence);
    QFETCH(bool, flagged);
    QFETCH(QString, shown);
    LayMines({CellIndex(0, 0), CellIndex(3, 3)});
    const int index = CellIndex(1, 1);
    const int other = CellIndex(5, 5);
    CellPanel* cell = form_->Cells[index];
    if (flagged)
        form_->CellMouseDown(cell, Qt::RightButton, {}, 5, 5);
    const QPoint centre = cell->rect().center();
    const int drag = QGuiApplication::styleHints()->startDragDistance();
    switch (sequence) {
    case Sequence::Tap:
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        QVERIFY(cell->HoldCounting());
        QTest::touchEvent(cell, TouchScreen()).release(0, centre, cell);
        break;
    case Sequence::Hold:
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        // The flag comes (or goes) while the finger is still down.
        QTRY_COMPARE_WITH_TIMEOUT(Shown(*form_, index), shown, 10000);
        QCOMPARE(QString::fromStdString(cell->DisplayedCell().text), shown == "X" ? shown : QString());
        QVERIFY(!cell->HoldCounting());
        QTest::touchEvent(cell, TouchScreen()).release(0, centre, cell);
        break;
    case Sequence::SlideOff:
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        QTest::touchEvent(cell, TouchScreen()).move(0, centre + QPoint(drag + 2, 0), cell);
        QVERIFY(!cell->HoldCounting());
        QTest::touchEvent(cell, TouchScreen()).release(0, centre + QPoint(drag + 2, 0), cell);
        break;
    case Sequence::TwoFingers:
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        QTest::touchEvent(cell, TouchScreen()).stationary(0).press(1, centre + QPoint(2, 2), cell);
        QVERIFY(!cell->HoldCounting());
        QTest::touchEvent(cell, TouchScreen()).release(0, centre, cell).release(1, centre + QPoint(2, 2), cell);
        break;
    case Sequence::TwoCells: {
        CellPanel* second = form_->Cells[other];
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        QTest::touchEvent(cell, TouchScreen()).stationary(0).press(1, centre, second);
        QVERIFY(!cell->HoldCounting());
        QVERIFY(!second->HoldCounting());
        QTest::touchEvent(cell, TouchScreen()).release(0, centre, cell).release(1, centre, second);
        QCOMPARE(Shown(*form_, other), QStringLiteral("#"));
        break;
    }
    case Sequence::MouseHeld:
        QTest::mousePress(cell, Qt::LeftButton, {}, centre);
        QVERIFY(!cell->HoldCounting());  // nothing counts towards a flag
        QTest::mouseRelease(cell, Qt::LeftButton, {}, centre,
                            QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
        break;
    }
    QCOMPARE(Shown(*form_, index), shown);
    QVERIFY(!cell->HoldCounting());
    QCOMPARE(form_->Board.FlagCount, shown == "X" ? 1 : 0);
}

void TouchTest::holdRing_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

// Screenshots of the grid with a finger down on a covered cell, a number and
// a flag: on the cell's bevel (its two outer pixels) a colour at 3 : 1 or
// more against its face, which is not there without the finger.
void TouchTest::holdRing()
{
    QFETCH(bool, dark);
    if (dark)
        form_->setPalette(DarkPalette());
    LayMines({CellIndex(0, 0), CellIndex(4, 4)});
    form_->CellClick(form_->Cells[CellIndex(1, 1)]);
    form_->CellMouseDown(form_->Cells[CellIndex(4, 4)], Qt::RightButton, {}, 5, 5);
    const int drag = QGuiApplication::styleHints()->startDragDistance();
    QWidget* grid = form_->Cells[0]->parentWidget();
    const QString shots = QStringLiteral(PELMORA_SCREENSHOTS);
    for (const int index : {CellIndex(7, 7), CellIndex(1, 1), CellIndex(4, 4)}) {
        CellPanel* cell = form_->Cells[index];
        const QPoint centre = cell->rect().center();
        const CellPixels without = PixelsOf(grid->grab().toImage(), index, 0, 2);
        QTest::touchEvent(cell, TouchScreen()).press(0, centre, cell);
        QVERIFY(cell->HoldCounting());
        const QImage held = grid->grab().toImage();
        held.save(QStringLiteral("%1/hold-%2-%3.png").arg(shots).arg(index).arg(dark ? "dark" : "light"));
        const CellPixels with = PixelsOf(held, index, 0, 2);
        QVERIFY2(ContrastRatio(with.strongest, with.face) >= 3.0,
                 qPrintable(QStringLiteral("cell %1: ring %2 on face %3").arg(index).arg(with.strongest.name(), with.face.name())));
        QVERIFY(with.strongest != without.strongest);
        // The finger slides off: the hold stops counting, nothing changes.
        QTest::touchEvent(cell, TouchScreen()).move(0, centre + QPoint(drag + 2, 0), cell);
        QTest::touchEvent(cell, TouchScreen()).release(0, centre + QPoint(drag + 2, 0), cell);
        QVERIFY(!cell->HoldCounting());
    }
}

QTEST_MAIN(TouchTest)
#include "tst_touch.moc"

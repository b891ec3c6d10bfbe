// SPDX-License-Identifier: GPL-3.0-or-later
// Where each key moves the keyboard's focus on the grid, edges included.
#include "app/window/FocusMove.h"
#include "game/Cell.h"

#include <QTest>

// Checks FocusMove against a table: keys() runs once for each row that keys_data() adds. A row
// gives a starting cell, a key with its modifiers, and the cell expected.
class FocusMoveTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

void FocusMoveTest::keys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    // Modifiers travel through the table as plain ints and are turned back into Qt flags in
    // keys().
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");  // -1: the key moves nothing
    const int none = Qt::NoModifier;
    const int control = Qt::ControlModifier;
    QTest::newRow("right") << CellIndex(0, 0) << int(Qt::Key_Right) << none << CellIndex(1, 0);
    QTest::newRow("down") << CellIndex(4, 4) << int(Qt::Key_Down) << none << CellIndex(4, 5);
    QTest::newRow("left") << CellIndex(4, 4) << int(Qt::Key_Left) << none << CellIndex(3, 4);
    QTest::newRow("up") << CellIndex(4, 4) << int(Qt::Key_Up) << none << CellIndex(4, 3);
    // At an edge the expected answer is the starting cell itself, not -1: the key still counts as
    // a move, it just goes nowhere.
    QTest::newRow("left at the left edge") << CellIndex(0, 6) << int(Qt::Key_Left) << none << CellIndex(0, 6);
    QTest::newRow("up at the top") << CellIndex(3, 0) << int(Qt::Key_Up) << none << CellIndex(3, 0);
    QTest::newRow("right at the right edge") << CellIndex(9, 2) << int(Qt::Key_Right) << none << CellIndex(9, 2);
    QTest::newRow("down at the bottom") << CellIndex(2, 9) << int(Qt::Key_Down) << none << CellIndex(2, 9);
    QTest::newRow("Home: first column of the row") << CellIndex(5, 4) << int(Qt::Key_Home) << none << CellIndex(0, 4);
    QTest::newRow("End: last column of the row") << CellIndex(5, 4) << int(Qt::Key_End) << none << CellIndex(9, 4);
    // Control changes Home and End from the ends of the row to the corners of the grid; from
    // column 5, row 4, Home alone gives column 0 of row 4.
    QTest::newRow("Ctrl+Home: top left") << CellIndex(5, 4) << int(Qt::Key_Home) << control << CellIndex(0, 0);
    QTest::newRow("Ctrl+End: bottom right") << CellIndex(5, 4) << int(Qt::Key_End) << control << CellIndex(9, 9);
    QTest::newRow("an arrow with Ctrl moves as without") << CellIndex(5, 4) << int(Qt::Key_Right) << control
                                                        << CellIndex(6, 4);
    QTest::newRow("Space moves nothing") << CellIndex(5, 4) << int(Qt::Key_Space) << none << -1;
    QTest::newRow("F moves nothing") << CellIndex(5, 4) << int(Qt::Key_F) << none << -1;
}

void FocusMoveTest::keys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    // An empty result becomes -1, which no cell has as its index, so it cannot be mistaken for a
    // move.
    QCOMPARE(FocusMove(from, key, Qt::KeyboardModifiers(modifiers)).value_or(-1), to);
}

// No application object is made, so FocusMove has to work without one.
QTEST_APPLESS_MAIN(FocusMoveTest)
#include "tst_focus_move.moc"

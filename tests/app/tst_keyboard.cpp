// SPDX-License-Identifier: GPL-3.0-or-later
// Play without a mouse and with a screen reader, on Qt's offscreen platform:
// the keyboard's focus on the cells, the keys that move it and act, the focus
// after a box, the cells as an assistive tool sees them, and how the cells
// read to low vision (contrast and the focus ring, measured on screenshots
// of the window in a light and a dark palette; they are kept in the build
// folder's screenshots/).
#include "BoardText.h"
#include "CellPixels.h"
#include "ModalBoxes.h"
#include "WindowTest.h"
#include "app/accessibility/CellDescription.h"
#include "app/boxes/TextInputBox.h"
#include "app/window/CellPanel.h"
#include "leaderboard/Leaderboard.h"

#include <QSignalSpy>
#include <QTest>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyleFactory>
#include <QWindow>

namespace {

int Focused(const TForm1& form)
{
    for (int i = 0; i < CellCount; ++i) {
        if (form.Cells[i]->hasFocus())
            return i;
    }
    return -1;
}

}  // namespace

class KeyboardTest : public WindowTest {
    Q_OBJECT

public:
    KeyboardTest() : WindowTest(true) {}

private slots:
    void focusStartsTopLeftAndAfterEveryNewGame();
    void keysMoveTheFocus_data();
    void keysMoveTheFocus();
    void keysAct_data();
    void keysAct();
    void aHeldKeyActsOnceWhereItMustNotRepeat_data();
    void aHeldKeyActsOnceWhereItMustNotRepeat();
    void actionsNameTheKeysThatDoThem();
    void focusComesBackAfterABox();
    void menuOpenedWithAltStaysOpenWhenItsAltComesLate();
    void newGameIsReadUntilAKeyActs_data();
    void newGameIsReadUntilAKeyActs();
    void cellsInReadingOrder();
    void descriptions();
    void neighbourhood_data();
    void neighbourhood();
    void neighbourhoodKey();
    void nameFieldIsNamedByThePrompt();
    void assistiveActionsPlay();
    void focusRingShowsOnceTheKeyboardIsUsed();
    void contrastAndFocusRing_data();
    void contrastAndFocusRing();
};

void KeyboardTest::focusStartsTopLeftAndAfterEveryNewGame()
{
    QTRY_COMPARE(Focused(*form_), 0);
    QCOMPARE(QApplication::focusWidget(), form_->Cells[0]);
    form_->FocusCell(57);
    form_->N1->trigger();
    QCOMPARE(Focused(*form_), 0);
}

void KeyboardTest::keysMoveTheFocus_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");
    const int none = Qt::NoModifier;
    // Each key through the window; every edge is in tst_focus_move.
    QTest::newRow("right") << CellIndex(0, 0) << int(Qt::Key_Right) << none << CellIndex(1, 0);
    QTest::newRow("up at the top") << CellIndex(3, 0) << int(Qt::Key_Up) << none << CellIndex(3, 0);
    QTest::newRow("Ctrl+End: bottom right")
        << CellIndex(5, 4) << int(Qt::Key_End) << int(Qt::ControlModifier) << CellIndex(9, 9);
    QTest::newRow("Tab comes back to the cell") << CellIndex(6, 3) << int(Qt::Key_Tab) << none << CellIndex(6, 3);
    QTest::newRow("Shift+Tab likewise") << CellIndex(6, 3) << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                        << CellIndex(6, 3);
}

void KeyboardTest::keysMoveTheFocus()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    form_->FocusCell(from);
    QTRY_COMPARE(Focused(*form_), from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Focused(*form_), to);
}

void KeyboardTest::keysAct_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown");  // the cell's text afterwards; "#" covered
    const int none = Qt::NoModifier;
    QTest::newRow("Space uncovers") << int(Qt::Key_Space) << none << "1";
    QTest::newRow("Enter uncovers") << int(Qt::Key_Return) << none << "1";
    QTest::newRow("keypad Enter uncovers") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "1";
    QTest::newRow("F flags") << int(Qt::Key_F) << none << "X";
    QTest::newRow("Ctrl+Space flags") << int(Qt::Key_Space) << int(Qt::ControlModifier) << "X";
    QTest::newRow("Shift+F flags") << int(Qt::Key_F) << int(Qt::ShiftModifier) << "X";
    QTest::newRow("Ctrl+F is no flag") << int(Qt::Key_F) << int(Qt::ControlModifier) << "#";
    QTest::newRow("Alt+F is no flag") << int(Qt::Key_F) << int(Qt::AltModifier) << "#";
    QTest::newRow("another letter does nothing") << int(Qt::Key_G) << none << "#";
    QTest::newRow("A reads around and changes nothing") << int(Qt::Key_A) << none << "#";
}

// On a board with mines at (0,0) and (3,3), keys on the cell at (1,1).
void KeyboardTest::keysAct()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    LayMines({CellIndex(0, 0), CellIndex(3, 3)});
    const int cell = CellIndex(1, 1);
    form_->FocusCell(cell);
    QTRY_COMPARE(Focused(*form_), cell);
    QTest::keyClick(form_->Cells[cell], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const Cell& after = form_->Board.Cells[cell];
    QCOMPARE(after.IsCovered() ? QStringLiteral("#") : QString::fromStdString(after.text), shown);
    if (shown == QLatin1String("X")) {
        // The same key takes the flag away again.
        QTest::keyClick(form_->Cells[cell], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(form_->Board.Cells[cell].IsCovered());
        QCOMPARE(form_->Board.FlagCount, 0);
    }
}

void KeyboardTest::aHeldKeyActsOnceWhereItMustNotRepeat_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("times");  // for a press and two of its repeats
    QTest::newRow("Space clicks once") << int(Qt::Key_Space) << QByteArray(SIGNAL(clicked())) << 1;
    QTest::newRow("F flags once") << int(Qt::Key_F) << QByteArray(SIGNAL(flagRequested())) << 1;
    QTest::newRow("S tells the state again") << int(Qt::Key_S) << QByteArray(SIGNAL(statusRequested())) << 3;
}

// A key held down on a cell: the press, then two repeats.
void KeyboardTest::aHeldKeyActsOnceWhereItMustNotRepeat()
{
    QFETCH(int, key);
    QFETCH(QByteArray, signal);
    QFETCH(int, times);
    LayMines({CellIndex(0, 0), CellIndex(9, 9)});
    CellPanel* const cell = form_->Cells[CellIndex(4, 4)];
    QSignalSpy spy(cell, signal.constData());
    for (const bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(cell, &press);
        QVERIFY(press.isAccepted());
    }
    QCOMPARE(spy.count(), times);
}

// The key a screen reader names for a cell's action does that action.
void KeyboardTest::actionsNameTheKeysThatDoThem()
{
    LayMines({CellIndex(0, 0), CellIndex(9, 9)});
    CellPanel* const cell = form_->Cells[CellIndex(2, 2)];
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(cell)->actionInterface();
    QVERIFY(actions);
    const std::pair<QString, const char*> actionSignals[] = {
        {QAccessibleActionInterface::pressAction(), SIGNAL(clicked())},
        {QAccessibleActionInterface::toggleAction(), SIGNAL(flagRequested())},
    };
    for (const auto& [action, signal] : actionSignals) {
        const QStringList keys = actions->keyBindingsForAction(action);
        QCOMPARE(keys.size(), 1);
        const QKeyCombination combination = QKeySequence(keys[0])[0];
        QSignalSpy spy(cell, signal);
        QTest::keyClick(cell, combination.key(), combination.keyboardModifiers());
        QVERIFY2(spy.count() == 1, qPrintable(action + QLatin1String(": ") + keys[0]));
    }
}

void KeyboardTest::focusComesBackAfterABox()
{
    // Before a game: a key asks for a new game in a box.
    form_->FocusCell(42);
    QTRY_COMPARE(Focused(*form_), 42);
    CloseNextBox([&] { QTest::keyClick(form_->Cells[42], Qt::Key_Space); });
    QTRY_COMPARE(Focused(*form_), 42);

    // Stepping on a mine: the box closes, the focus is where it was.
    LayMines({CellIndex(3, 7)});
    form_->FocusCell(CellIndex(3, 7));
    QTRY_COMPARE(Focused(*form_), CellIndex(3, 7));
    const SeenBox lost = CloseNextBox([&] { QTest::keyClick(form_->Cells[CellIndex(3, 7)], Qt::Key_Return); });
    QCOMPARE(lost.text, QStringLiteral("你踩到地雷了=.="));
    QTRY_COMPARE(Focused(*form_), CellIndex(3, 7));

    // The About box, chosen from the menu.
    CloseNextBox([&] { form_->I1->trigger(); });
    QTRY_COMPARE(Focused(*form_), CellIndex(3, 7));
}

// With a screen reader listening, Qt posts each key again once the screen
// reader has seen it; Alt+F's shortcut has opened the menu by then.
void KeyboardTest::menuOpenedWithAltStaysOpenWhenItsAltComesLate()
{
    QWindow* window = form_->windowHandle();
    const auto openWithAltF = [window] {
        QTest::keyPress(window, Qt::Key_Alt);
        QTest::keyPress(window, Qt::Key_F, Qt::AltModifier);
    };
    const auto letAltFGo = [window] {
        QTest::keyRelease(window, Qt::Key_F, Qt::AltModifier);
        QTest::keyRelease(window, Qt::Key_Alt);
    };
    const auto altPostedAgain = [window] {
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::processEvents();
    };
    openWithAltF();
    QTRY_VERIFY(form_->N2->isVisible());
    altPostedAgain();
    QVERIFY2(form_->N2->isVisible(), "the menu closed on Alt+F's own Alt");
    letAltFGo();
    QVERIFY(form_->N2->isVisible());
    // It works as a menu does: its item's key opens About, and the menu has
    // closed as menus do (the news of the focus waits for that).
    QSignalSpy closed(form_->N2, &QMenu::aboutToHide);
    const SeenBox about = CloseNextBox([&] { QTest::keyClick(window, Qt::Key_I); });
    QVERIFY(about.text.contains(QStringLiteral("Pelmora 踩地雷")));
    QCOMPARE(closed.count(), 1);
    LetClosedBoxesGo();

    // The player's own Alt, once Alt+F has been let go, still closes it.
    openWithAltF();
    QTRY_VERIFY(form_->N2->isVisible());
    letAltFGo();
    altPostedAgain();
    QTRY_VERIFY(!form_->N2->isVisible());
    QTest::keyRelease(window, Qt::Key_Alt);
}

void KeyboardTest::newGameIsReadUntilAKeyActs_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stillIntroduced");
    // On Wayland the press of Alt comes after Alt+N's shortcut has run.
    QTest::newRow("Alt") << int(Qt::Key_Alt) << true;
    QTest::newRow("Control") << int(Qt::Key_Control) << true;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << true;
    QTest::newRow("S: how the game stands") << int(Qt::Key_S) << false;
    QTest::newRow("an arrow") << int(Qt::Key_Down) << false;
}

// The cell a new game focuses is read with the game's news, until a key
// acts on it (or the focus leaves it).
void KeyboardTest::newGameIsReadUntilAKeyActs()
{
    QFETCH(int, key);
    QFETCH(bool, stillIntroduced);
    form_->FocusCell(57);
    QTRY_COMPARE(Focused(*form_), 57);
    form_->N1->trigger();
    QTRY_COMPARE(Focused(*form_), 0);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(form_->Cells[0]);
    const QString introduced = QStringLiteral("新遊戲，數量 %1，第 1 欄，第 1 列").arg(form_->Board.MineCount);
    QCOMPARE(cell->text(QAccessible::Name), introduced);
    QTest::keyPress(form_->Cells[0], Qt::Key(key));
    QCOMPARE(cell->text(QAccessible::Name), stillIntroduced ? introduced : QStringLiteral("第 1 欄，第 1 列"));
    QTest::keyRelease(form_->Cells[0], Qt::Key(key));
}

// A screen reader meets the cells in reading order: row by row.
void KeyboardTest::cellsInReadingOrder()
{
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form_->Cells[0]->parentWidget());
    QVERIFY(grid);
    QCOMPARE(grid->childCount(), CellCount);
    for (const int i : {0, 1, 9, 10, 57, 99}) {
        QAccessibleInterface* cell = grid->child(i);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name),
                 QStringLiteral("第 %1 欄，第 %2 列").arg(i % BoardSide + 1).arg(i / BoardSide + 1));
        QCOMPARE(grid->indexOfChild(cell), i);
    }
}

void KeyboardTest::descriptions()
{
    // Before the first game no cell is in a game yet.
    QCOMPARE(form_->Cells[0]->Description(), QStringLiteral("尚未開始遊戲"));
    QCOMPARE(form_->Cells[99]->Description(), QStringLiteral("尚未開始遊戲"));

    // A loss by a click: the mine clicked was stepped on; the others are mines.
    LayMines({CellIndex(0, 0), CellIndex(5, 5)});
    QCOMPARE(form_->Cells[CellIndex(5, 5)]->Description(), QStringLiteral("未翻開"));
    CloseNextBox([&] { form_->CellClick(form_->Cells[CellIndex(5, 5)]); });
    QCOMPARE(form_->Cells[CellIndex(5, 5)]->Description(), QStringLiteral("踩到的地雷"));
    QCOMPARE(form_->Cells[CellIndex(0, 0)]->Description(), QStringLiteral("地雷"));
    QCOMPARE(form_->Cells[CellIndex(1, 1)]->Description(), QStringLiteral("已翻開"));

    // A loss by a wrong flag: the mines it shows with "*" are mines.
    LayMines({CellIndex(0, 0), CellIndex(5, 5)});
    form_->CellClick(form_->Cells[CellIndex(1, 1)]);
    QCOMPARE(form_->Cells[CellIndex(1, 1)]->Description(), QStringLiteral("已翻開，周圍地雷 1"));
    form_->CellMouseDown(form_->Cells[CellIndex(0, 0)], Qt::RightButton, {}, 5, 5);
    QCOMPARE(form_->Cells[CellIndex(0, 0)]->Description(), QStringLiteral("旗子"));
    CloseNextBox([&] { form_->CellMouseDown(form_->Cells[CellIndex(7, 7)], Qt::RightButton, {}, 5, 5); });
    QCOMPARE(form_->Board.Cells[CellIndex(5, 5)].text, std::string("*"));
    QCOMPARE(form_->Cells[CellIndex(5, 5)]->Description(), QStringLiteral("地雷"));
}

void KeyboardTest::neighbourhood_data()
{
    QTest::addColumn<QString>("cells");  // as BoardText writes them; empty: before the first game
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("heard");
    const QString covered = QStringLiteral(
        "########## ########## ########## ########## ########## "
        "########## ########## ########## ########## ##########");
    QTest::newRow("before the first game") << QString() << CellIndex(4, 4) << QStringLiteral("尚未開始遊戲");
    QTest::newRow("top left corner") << covered << CellIndex(0, 0)
                                     << QStringLiteral("上緣，左緣，右 未翻開，下 未翻開，右下 未翻開");
    QTest::newRow("bottom right corner") << covered << CellIndex(9, 9)
                                         << QStringLiteral("右緣，下緣，左上 未翻開，上 未翻開，左 未翻開");
    // Row 0 is the first line, column 0 its first character.
    QTest::newRow("top edge, by a number, a flag and an uncovered cell")
        << QStringLiteral(
               "###1#F#### ####.##### ########## ########## ########## "
               "########## ########## ########## ########## ##########")
        << CellIndex(4, 0) << QStringLiteral("上緣，左 1，右 旗子，左下 未翻開，下 已翻開，右下 未翻開");
    QTest::newRow("the middle after a loss")
        << QStringLiteral(
               "########## ########## ########## ########## ###1x.#### "
               "####*#2### ###..@#### ########## ########## ##########")
        << CellIndex(4, 5)
        << QStringLiteral("左上 1，上 旗子，右上 已翻開，左 未翻開，右 未翻開，左下 已翻開，下 已翻開，右下 地雷");
}

// What A has a screen reader say, from the board as written.
void KeyboardTest::neighbourhood()
{
    QFETCH(QString, cells);
    QFETCH(int, index);
    QFETCH(QString, heard);
    Game game;
    if (!cells.isEmpty()) {
        game = GameFromText(std::string(100, '.'));
        game.MineCount = 1;
        SetCells(game, cells.toStdString());
    }
    QCOMPARE(DescribeNeighbourhood(game, index), heard);
}

// A asks for the words of the focused cell's neighbourhood.
void KeyboardTest::neighbourhoodKey()
{
    LayMines({CellIndex(0, 0)});
    form_->FocusCell(CellIndex(1, 1));
    QTRY_COMPARE(Focused(*form_), CellIndex(1, 1));
    QSignalSpy asked(form_->Cells[CellIndex(1, 1)], &CellPanel::neighbourhoodRequested);
    QTest::keyClick(form_->Cells[CellIndex(1, 1)], Qt::Key_A);
    QCOMPARE(asked.count(), 1);
    QTest::keyClick(form_->Cells[CellIndex(1, 1)], Qt::Key_A, Qt::AltModifier);
    QCOMPARE(asked.count(), 1);
}

void KeyboardTest::nameFieldIsNamedByThePrompt()
{
    TextInputBox box(NameQuestion());
    QCOMPARE(box.Field()->accessibleName(), QStringLiteral("請輸入你的大名:"));
}

// The cells as an assistive tool finds them: focusable push buttons with a
// name, a description and two actions that play the game.
void KeyboardTest::assistiveActionsPlay()
{
    LayMines({CellIndex(0, 0)});
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(form_->Cells[CellIndex(1, 0)]);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Button);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("第 2 欄，第 1 列"));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("未翻開"));
    QVERIFY(cell->state().focusable);
    QAccessibleActionInterface* actions = cell->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(cell->text(QAccessible::Description), QStringLiteral("已翻開，周圍地雷 1"));

    // The flag on the one mine wins the game; the name box is answered.
    QAccessibleInterface* mine = QAccessible::queryAccessibleInterface(form_->Cells[CellIndex(0, 0)]);
    const QList<SeenBox> boxes = RunWithBoxes(
        [&] {
            mine->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QTRY_VERIFY(!form_->tt1->isActive());
        },
        [](TextInputBox* box) { QTest::keyClick(box->Field(), Qt::Key_Escape); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("你贏了")));
    QCOMPARE(mine->text(QAccessible::Description), QStringLiteral("旗子"));
}

// A player who only uses the mouse sees no ring; a key shows it, as GTK and
// browsers do, and a click on a cell hides it again.
void KeyboardTest::focusRingShowsOnceTheKeyboardIsUsed()
{
    LayMines({CellIndex(9, 9)});
    const auto ringAt = [&](int index) {
        const QImage grid = form_->Cells[0]->parentWidget()->grab().toImage();
        const CellPixels pixels = PixelsOf(grid, index, 2, 4);
        return ContrastRatio(pixels.strongest, pixels.face) >= 3.0;
    };
    QTRY_COMPARE(Focused(*form_), 0);
    QVERIFY(!ringAt(0));
    QTest::keyClick(form_->Cells[0], Qt::Key_Right);
    QTRY_COMPARE(Focused(*form_), CellIndex(1, 0));
    QVERIFY(ringAt(CellIndex(1, 0)));
    QTest::mouseClick(form_->Cells[CellIndex(5, 5)], Qt::LeftButton);
    QTRY_COMPARE(Focused(*form_), CellIndex(5, 5));
    QVERIFY(!ringAt(CellIndex(5, 5)));
    QTest::keyClick(form_->Cells[CellIndex(5, 5)], Qt::Key_N, Qt::AltModifier);
    QVERIFY(ringAt(0));
}

void KeyboardTest::contrastAndFocusRing_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

// Screenshots of the grid: covered cells against uncovered ones at 3 : 1 or
// more, texts on their cells at 4.5 : 1, and on each colour of cell a focus
// ring that stands out at 3 : 1 or more.
void KeyboardTest::contrastAndFocusRing()
{
    QFETCH(bool, dark);
    if (dark)
        form_->setPalette(DarkPalette());
    // A number at (1,1), a flag at (4,4), a covered cell at (7,7); then a
    // loss shows the mine "*" at (2,2) and uncovers the rest.
    LayMines({CellIndex(0, 0), CellIndex(2, 2), CellIndex(4, 4)});
    form_->CellClick(form_->Cells[CellIndex(1, 1)]);
    form_->CellMouseDown(form_->Cells[CellIndex(4, 4)], Qt::RightButton, {}, 5, 5);

    struct Shot {
        QString name;
        int focus;
    };
    const QString shots = QStringLiteral(PELMORA_SCREENSHOTS);
    const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QString scale = QString::number(qApp->devicePixelRatio());
    auto grab = [&](int focus, const QString& name) -> QImage {
        form_->FocusCell(focus);
        (void)QTest::qWaitFor([&] { return form_->Cells[focus]->hasFocus(); });
        QTest::keyClick(form_->Cells[focus], Qt::Key_Shift);  // the keyboard in use: the ring shows
        const QImage image = form_->Cells[0]->parentWidget()->grab().toImage();
        image.save(QStringLiteral("%1/focus-%2-%3-scale%4.png").arg(shots, name, palette, scale));
        return image;
    };

    const QImage covered = grab(CellIndex(7, 7), QStringLiteral("covered"));
    const CellPixels coveredCell = PixelsOf(covered, CellIndex(7, 7), 2, 4);
    const CellPixels number = PixelsOf(covered, CellIndex(1, 1), 5, 16);
    // The cells follow a change of palette.
    QCOMPARE(number.face, form_->palette().color(QPalette::Button));
    const CellPixels flag = PixelsOf(covered, CellIndex(4, 4), 5, 16);
    QVERIFY2(ContrastRatio(coveredCell.face, number.face) >= 3.0,
             qPrintable(QStringLiteral("covered %1 against uncovered %2: %3")
                            .arg(coveredCell.face.name(), number.face.name())
                            .arg(ContrastRatio(coveredCell.face, number.face))));
    QVERIFY(ContrastRatio(number.strongest, number.face) >= 4.5);
    QVERIFY(ContrastRatio(flag.strongest, flag.face) >= 4.5);
    QVERIFY(ContrastRatio(PixelsOf(covered, CellIndex(7, 7), 2, 4).strongest, coveredCell.face) >= 3.0);

    const QImage onNumber = grab(CellIndex(1, 1), QStringLiteral("uncovered"));
    QVERIFY(ContrastRatio(PixelsOf(onNumber, CellIndex(1, 1), 2, 4).strongest, number.face) >= 3.0);
    const QImage onFlag = grab(CellIndex(4, 4), QStringLiteral("flag"));
    QVERIFY(ContrastRatio(PixelsOf(onFlag, CellIndex(4, 4), 2, 4).strongest, flag.face) >= 3.0);
    // Without the focus, no ring: the corner pixels are the face's.
    QCOMPARE(PixelsOf(onFlag, CellIndex(7, 7), 2, 4).strongest, coveredCell.face);

    CloseNextBox([&] { form_->CellClick(form_->Cells[CellIndex(2, 2)]); });
    const QImage lost = grab(CellIndex(2, 2), QStringLiteral("mine"));
    const CellPixels mine = PixelsOf(lost, CellIndex(2, 2), 5, 16);
    QVERIFY(ContrastRatio(mine.strongest, mine.face) >= 4.5);
    QVERIFY(ContrastRatio(PixelsOf(lost, CellIndex(2, 2), 2, 4).strongest, mine.face) >= 3.0);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"

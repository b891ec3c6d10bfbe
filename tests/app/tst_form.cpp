// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on Qt's offscreen platform: its menu, the grid, real mouse
// events reaching the handlers, the boxes and the clock.
#include "ModalBoxes.h"
#include "WindowTest.h"
#include "app/Guarded.h"
#include "app/boxes/LockWaitBox.h"
#include "app/boxes/TextInputBox.h"
#include "app/startup/Application.h"
#include "app/startup/WindowIcon.h"
#include "app/window/CellColours.h"
#include "app/window/CellPanel.h"
#include "app/window/TForm1.h"

#include <QSignalSpy>
#include <QTest>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The captions keep their & marks and their order, so a comparison checks the Alt keys and the
// sequence too.
QStringList Captions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (QAction* action : actions)
        captions << action->text();
    return captions;
}

}  // namespace

// Qt Test runs the private slots in the order declared here; one ending in _data fills the table
// for its namesake, which then runs once a row. Each run gets a new window in form_.
// applicationSetUp expects an application without an icon and leaves one set for the tests after
// it.
class FormTest : public WindowTest {
    Q_OBJECT

public:
    // The window starts hidden: a test that needs it on the screen, exposed or active calls
    // ShowCentred and waits, the others work on the hidden one.
    FormTest() : WindowTest(false) {}

private slots:
    void applicationSetUp();
    void menuAndCaption();
    void gridGeometryAndTags();
    void gridShowsWholeAndScrollsWhenSmaller();
    void keysStartAGame_data();
    void keysStartAGame();
    void ctrlQQuits();
    void realClicksUncoverAndUpdateTheCell();
    void doubleClickIsOneClick();
    void aboutBoxAnswersEnterAndEsc();
    void errorBoxText_data();
    void errorBoxText();
    void guardShowsAFailureAndGoesOn();
    void newGameKeepsARunningClocksPeriod();
    void clockTicksWhileABoxIsOpen();
    void aBoxWaitsForTheKeysHeldDown();
    void nothingActsBehindABox_data();
    void nothingActsBehindABox();
    void everyBoxBelongsToTheWindow_data();
    void everyBoxBelongsToTheWindow();
    void closingFreesEveryCell();
};

void FormTest::applicationSetUp()
{
    SetUpApplication();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Pelmora"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.pelmora.Pelmora"));
    QCOMPARE(QApplication::font().families().value(0), QStringLiteral("Noto Sans CJK TC"));
    // The window offers the very pictures of every size the desktop's icon
    // is installed in, once it has drawn its first frame.
    QVERIFY(QApplication::windowIcon().isNull());
    // Asked for before the window is shown, so that the first frame is still to come; the icon is
    // then waited for, not checked at once.
    SetIconAfterFirstFrame(form_.get());
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    // The macro expands to the list of sizes, so the loop below follows it when a size is added or
    // dropped.
    const QList<int> sizes{PELMORA_ICON_SIZES};
    QCOMPARE(form_->windowIcon().availableSizes().size(), sizes.size());
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), sizes.size());
    for (const int size : sizes) {
        const QImage shown =
            QApplication::windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        // Going through premultiplied colours rounds half-transparent pixels as the pixmap did;
        // without that step they could differ by a shade. Both pictures end in the same format, as
        // the comparison needs.
        const QImage installed =
            QImage(QStringLiteral(PELMORA_SOURCE_DIR "/data/icons/org.pelmora.Pelmora-%1.png").arg(size))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)  // as a pixmap holds it
                .convertToFormat(QImage::Format_ARGB32);
        // A file that cannot be loaded gives a null image; checked first, it is told apart from a
        // picture that differs.
        QVERIFY(!installed.isNull());
        QVERIFY2(shown == installed, qPrintable(QStringLiteral("%1 x %1").arg(size)));
    }
}

void FormTest::menuAndCaption()
{
    QCOMPARE(Form1, form_.get());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Pelmora"));
    QCOMPARE(Captions(form_->MainMenu1->actions()),
             (QStringList{"程式(&F)", "新遊戲(&N)", "排行榜(&W)"}));
    QCOMPARE(form_->N2->menuAction(), form_->MainMenu1->actions().at(0));
    QCOMPARE(Captions(form_->N2->actions()), (QStringList{"關於(&I)", "結束(&E)"}));
    // The clock stands still until a game starts; its period is in milliseconds, so one tick a
    // second.
    QVERIFY(!form_->tt1->isActive());
    QCOMPARE(form_->tt1->interval(), 1000);
}

void FormTest::gridGeometryAndTags()
{
    const auto& cells = form_->Cells;
    // Cells are numbered down the columns: with 20-pixel cells, index 9 is the foot of the first
    // column at (0, 180), and index 10 the top of the second at (20, 0).
    QCOMPARE(cells[0]->pos(), QPoint(0, 0));
    QCOMPARE(cells[9]->pos(), QPoint(0, 180));
    QCOMPARE(cells[10]->pos(), QPoint(20, 0));
    QCOMPARE(cells[99]->pos(), QPoint(180, 180));
    QCOMPARE(cells[37]->Tag(), 37);
    // The spoken name counts from one: index 37 is column 3, row 7 from zero, so column 4, row 8
    // here.
    QCOMPARE(cells[37]->accessibleName(), QStringLiteral("第 4 欄，第 8 列"));
    for (CellPanel* cell : cells) {
        QCOMPARE(cell->size(), QSize(20, 20));
        QCOMPARE(cell->DisplayedCell().colour, Colour::clBtnFace);
        QVERIFY(cell->DisplayedCell().text.empty());
    }
    // Covered and uncovered cells stay apart on the desktop's palette.
    const QPalette palette = cells[0]->palette();
    // Compares the colours after the palette is applied, since two different Colour values could
    // still come out the same on the screen.
    QVERIFY(CellColoursFor(palette).Face(Colour::clBtnFace) != CellColoursFor(palette).Face(Colour::clGrayText));
}

void FormTest::gridShowsWholeAndScrollsWhenSmaller()
{
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    auto* scroller = qobject_cast<QScrollArea*>(form_->centralWidget());
    QVERIFY(scroller);
    // Ten cells of 20 pixels make 200 each way, the least that shows the grid without scroll bars.
    QVERIFY(scroller->viewport()->width() >= 200);
    QVERIFY(scroller->viewport()->height() >= 200);
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());

    // Too small for the 200-pixel grid in both directions, so both bars have to come up.
    form_->resize(120, 120);
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    // (19, 19) is the last pixel of the last cell; it lies in the viewport only if scrolling to
    // both ends reaches the very corner of the grid.
    const QPoint corner = form_->Cells[99]->mapTo(scroller->viewport(), QPoint(19, 19));
    QVERIFY(scroller->viewport()->rect().contains(corner));

    form_->resize(400, 400);
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());
    // With room to spare the grid stays in the top left corner and is scrolled back to its start.
    QCOMPARE(form_->Cells[0]->mapTo(scroller->viewport(), QPoint(0, 0)), QPoint(0, 0));
}

void FormTest::keysStartAGame_data()
{
    // The modifier travels through the table as an int and is turned back into
    // Qt::KeyboardModifiers where the key is sent.
    QTest::addColumn<int>("modifier");
    QTest::newRow("Alt+N, the menu's key") << int(Qt::AltModifier);
    QTest::newRow("Ctrl+N, as in every desktop program") << int(Qt::ControlModifier);
}

void FormTest::keysStartAGame()
{
    QFETCH(int, modifier);
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // The key goes to whatever holds the focus, as a real one would. The window has to be active
    // by then, because Qt matches a window's shortcuts only while it is the active one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::KeyboardModifiers(modifier));
    QTRY_VERIFY(form_->Board.MineCount > 0);
    QCOMPARE(form_->windowTitle(), QStringLiteral("Pelmora(數量:%1)").arg(form_->Board.MineCount));
    QVERIFY(form_->tt1->isActive());
}

void FormTest::realClicksUncoverAndUpdateTheCell()
{
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    LayMines({0});  // one mine, in the corner
    // Index 11 is column 1, row 1, which touches the mine in the corner diagonally; hence the
    // count of 1 it shows once uncovered.
    CellPanel* nextToMine = form_->Cells[11];
    // During a game clGrayText marks a covered cell and clBtnFace an uncovered one; before the
    // first game all cells have the button face.
    QCOMPARE(nextToMine->DisplayedCell().colour, Colour::clGrayText);
    QCOMPARE(nextToMine->Description(), QStringLiteral("未翻開"));

    QTest::mouseClick(nextToMine, Qt::LeftButton);
    QCOMPARE(nextToMine->DisplayedCell().colour, Colour::clBtnFace);
    QCOMPARE(QString::fromStdString(nextToMine->DisplayedCell().text), QStringLiteral("1"));
    QCOMPARE(nextToMine->Description(), QStringLiteral("已翻開，周圍地雷 1"));

    // A middle press is no click.
    QTest::mouseClick(form_->Cells[50], Qt::MiddleButton);
    QCOMPARE(form_->Cells[50]->DisplayedCell().colour, Colour::clGrayText);

    // Stepping on a mine brings up a message box before the click returns, so the click has to run
    // inside CloseNextBox or nothing would close the box.
    const SeenBox box = CloseNextBox([&] { QTest::mouseClick(form_->Cells[0], Qt::LeftButton); });
    QCOMPARE(box.text, QStringLiteral("你踩到地雷了=.="));
    QCOMPARE(box.title, QStringLiteral("Pelmora"));
    QCOMPARE(form_->Cells[0]->Description(), QStringLiteral("踩到的地雷"));
    // Cell 50 was still covered after the middle press, so it was the lost game that uncovered it.
    QCOMPARE(form_->Cells[50]->DisplayedCell().colour, Colour::clBtnFace);
}

void FormTest::doubleClickIsOneClick()
{
    LayMines({0});  // one mine, in the corner
    CellPanel* cell = form_->Cells[42];
    // Two spies, because a press and a finished click are reported apart and only the click may be
    // dropped.
    QSignalSpy clicks(cell, &CellPanel::clicked);
    QSignalSpy presses(cell, &CellPanel::pressed);
    const QPoint at(10, 10);
    QTest::mousePress(cell, Qt::LeftButton, {}, at);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, at);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press, so
    // the event is built by hand and followed by a release of its own.
    QMouseEvent second(QEvent::MouseButtonDblClick, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(cell, &second);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, at);
    // Two presses and two releases came in: both presses are reported, but the second release
    // makes no click.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(presses.count(), 2);
    QCOMPARE(cell->DisplayedCell().colour, Colour::clBtnFace);

    // A press released outside the cell is no click either.
    QTest::mousePress(cell, Qt::LeftButton, {}, at);
    // x = 30 lies beyond the cell's width of 20, so the count of clicks must stay at 1.
    QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(clicks.count(), 1);
}

void FormTest::aboutBoxAnswersEnterAndEsc()
{
    form_->N1Click(nullptr);  // the window's caption changes; the box's does not
    // The trigger returns only once the box has closed, so a key that did not close it would leave
    // the test waiting here.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const SeenBox box = CloseNextBox([&] { form_->I1->trigger(); }, key);
        QCOMPARE(box.title, QStringLiteral("Pelmora"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(!box.text.isEmpty());
        QVERIFY(!box.text.contains(QLatin1Char('\n')));
        QCOMPARE(box.textReadings, 1);  // its description
    }
    // CloseNextBox has already let the closing boxes go, so a modal widget found now would be
    // another one.
    QVERIFY(!QApplication::activeModalWidget());
}

void FormTest::errorBoxText_data()
{
    // Each row pairs a message with the text its box shows. A full stop is added after a letter, a
    // digit or a Chinese character; a message that ends in other punctuation or a blank, or is
    // empty, stays as it is. The stop is the ASCII one, after Chinese too.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "'abc' is not a valid integer value" << "'abc' is not a valid integer value.";
    QTest::newRow("ends in a digit") << "Unable to write to /tmp/7" << "Unable to write to /tmp/7.";
    QTest::newRow("ends in a Chinese character") << "無" << "無.";
    QTest::newRow("ends in a full stop") << "Done." << "Done.";
    QTest::newRow("ends in an exclamation mark") << "Oh!" << "Oh!";
    QTest::newRow("ends in a parenthesis") << "(x)" << "(x)";
    QTest::newRow("ends in a blank") << "x " << "x ";
    QTest::newRow("empty") << "" << "";
}

void FormTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void FormTest::guardShowsAFailureAndGoesOn()
{
    // Set after Guarded returns: it stays false if the exception gets out or the rest of the code
    // is skipped.
    bool after = false;
    const SeenBox box = CloseNextBox([&] {
        Guarded([] { throw std::runtime_error("'' is not a valid integer value"); });
        after = true;
    });
    QVERIFY(after);
    // The thrown message ends in a letter, so the box adds the full stop.
    QCOMPARE(box.text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(box.title, QStringLiteral("Pelmora"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons.size(), 1);
}

void FormTest::newGameKeepsARunningClocksPeriod()
{
    form_->N1Click(nullptr);
    // Some of the first second gone, the clock not yet ticked.
    QTRY_VERIFY(form_->tt1->remainingTime() < 450);
    // No tick yet, so the time left still belongs to the first period.
    QCOMPARE(form_->Board.ElapsedSeconds, 0);
    form_->N1Click(nullptr);
    QCOMPARE(form_->Board.ElapsedSeconds, 0);
    // Under 450 ms were left before the second New Game. A timer started again would have about
    // 1000 ms left, well over 550; one that kept its period stays below.
    QVERIFY2(form_->tt1->remainingTime() < 550,
             qPrintable(QStringLiteral("the period started again: %1 ms left").arg(form_->tt1->remainingTime())));
    // The first tick has to come from what was left of the old period, so one second is ample.
    QTRY_COMPARE_WITH_TIMEOUT(form_->Board.ElapsedSeconds, 1, 1000);
}

void FormTest::clockTicksWhileABoxIsOpen()
{
    form_->N1Click(nullptr);
    const int before = form_->Board.ElapsedSeconds;
    // No BoxAnswerer here: it would close the box within milliseconds, before the clock could
    // tick.
    auto* close = new QTimer(this);
    close->setSingleShot(true);
    connect(close, &QTimer::timeout, close, [close] {
        if (auto* box = QApplication::activeModalWidget())
            box->close();
        close->deleteLater();
    });
    // 2300 ms leave time for two one-second ticks, with 300 ms to spare.
    close->start(2300);
    // Blocks until the timer closes the box; the seconds counted meanwhile show that the clock
    // runs in the box's event loop too.
    form_->I1Click(nullptr);
    QVERIFY(form_->Board.ElapsedSeconds >= before + 2);
}

namespace {

// A key as a keyboard sends it: with its scan code.
void SendKey(QWidget* to, QEvent::Type type, Qt::Key key, quint32 scanCode, bool autoRepeat = false)
{
    // The scan code names the physical key, whatever it types; autoRepeat marks the presses a
    // keyboard sends while a key stays down. Sent through QApplication, the event also passes the
    // application's event filters.
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

}  // namespace

// A box brought up while a key is held down shows once the key is let go,
// and the key's repeats answer no box.
void FormTest::aBoxWaitsForTheKeysHeldDown()
{
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    constexpr quint32 ReturnScanCode = 36;

    // Let go: the box comes up.
    SendKey(form_.get(), QEvent::KeyPress, Qt::Key_Return, ReturnScanCode);
    // Starts as true so that the test fails if the callback below never runs.
    bool shownWhileHeld = true;
    // Runs as soon as an event loop does, which is while I1Click waits for the key. It looks for a
    // box first and only then lets the key go.
    QTimer::singleShot(0, form_.get(), [&] {
        shownWhileHeld = QApplication::activeModalWidget() != nullptr;
        SendKey(form_.get(), QEvent::KeyRelease, Qt::Key_Return, ReturnScanCode);
    });
    const SeenBox box = CloseNextBox([&] { form_->I1Click(nullptr); });
    QVERIFY(!box.text.isEmpty());
    QVERIFY2(!shownWhileHeld, "the box came up while the key was held down");

    // Held on (its release went elsewhere): the box comes up all the same,
    // and the held key's repeats do not answer it.
    SendKey(form_.get(), QEvent::KeyPress, Qt::Key_Return, ReturnScanCode);
    bool answeredByRepeat = false;
    // Polls for the box in place of a BoxAnswerer, whose own key press would close it before the
    // repeat could be tried.
    auto* watch = new QTimer(form_.get());
    connect(watch, &QTimer::timeout, watch, [&, watch] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        // Deleted once control is back in the event loop, since the timer is still running its own
        // handler here; one box is all it deals with.
        watch->deleteLater();
        SendKey(shown->focusWidget(), QEvent::KeyPress, Qt::Key_Return, ReturnScanCode, true);
        // A box that took the repeat as its answer is hidden by now. One still open gets a fresh
        // press of the same key, which has to close it, or I1Click would not return.
        answeredByRepeat = !shown->isVisible();
        if (shown->isVisible())
            QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
    });
    watch->start(10);
    form_->I1Click(nullptr);
    QVERIFY2(!answeredByRepeat, "a repeat of the key held before the box answered it");
    LetClosedBoxesGo();
    QVERIFY(!QApplication::activeModalWidget());

    // That key's release was never heard of; pressed anew, it is a key like
    // any other again, and held down it repeats.
    QLineEdit field;
    int returns = 0;
    connect(&field, &QLineEdit::returnPressed, &field, [&returns] { ++returns; });
    SendKey(&field, QEvent::KeyPress, Qt::Key_Return, ReturnScanCode);
    SendKey(&field, QEvent::KeyPress, Qt::Key_Return, ReturnScanCode, true);
    SendKey(&field, QEvent::KeyRelease, Qt::Key_Return, ReturnScanCode);
    // One for the press and one for its repeat; the release adds none. Were the key still treated
    // as held from before, its repeat would not get through and the count would fall short.
    QCOMPARE(returns, 2);
}

void FormTest::nothingActsBehindABox_data()
{
    // Each row holds a function that opens one box and returns after it has closed. The rows serve
    // everyBoxBelongsToTheWindow as well.
    QTest::addColumn<std::function<void(TForm1&)>>("opens");
    QTest::newRow("About") << std::function<void(TForm1&)>([](TForm1& form) { form.I1->trigger(); });
    QTest::newRow("Leaderboard") << std::function<void(TForm1&)>([](TForm1& form) { form.W1->trigger(); });
    QTest::newRow("an error") << std::function<void(TForm1&)>([](TForm1&) {
        Guarded([] { throw std::runtime_error("'x' is not a valid integer value"); });
    });
    QTest::newRow("the name box") << std::function<void(TForm1&)>([](TForm1&) {
        TextInputBox::Ask(TextQuestion{"排行榜", "請輸入你的大名", "無", 255, {}});
    });
    // Its quiet half second first, then its box.
    QTest::newRow("the wait for another copy's lock")
        << std::function<void(TForm1&)>([](TForm1&) { WaitForOtherCopy([] { return false; }); });
}

// While a box is open, the actions that the window's cells and menu items
// offer to assistive tools (a screen reader's commands, switch access, voice
// control) are refused and do nothing; once it has closed they work again.
void FormTest::nothingActsBehindABox()
{
    QFETCH(std::function<void(TForm1&)>, opens);
    LayMines({0, 1, 2});
    // The flag serves as a marker: a new game would clear it, so finding it afterwards shows that
    // New Game did not run.
    form_->Cells[5]->ToggleFlag();
    QVERIFY(form_->Board.Cells[5].IsFlagged());
    const QList<QObject*> targets{form_->Cells[9], form_->N1, form_->W1, form_->N2->menuAction(), form_->I1,
                                  form_->N3};
    // A target without an action interface gives "none" instead of an empty list, so that it
    // cannot pass for one whose actions are refused while the box is open.
    const auto actions = [](QObject* target) {
        QAccessibleInterface* const item = QAccessible::queryAccessibleInterface(target);
        return item && item->actionInterface() ? item->actionInterface()->actionNames() : QStringList{"none"};
    };
    for (QObject* target : targets)
        QVERIFY2(!actions(target).isEmpty(), qPrintable(target->objectName()));

    QStringList offered;
    // Lets the attempt happen once although the timer goes on ticking, and shows afterwards that a
    // box came up at all.
    bool tried = false;
    QTimer behind;
    connect(&behind, &QTimer::timeout, this, [&] {
        QWidget* const box = QApplication::activeModalWidget();
        if (!box || tried)
            return;
        tried = true;
        for (QObject* target : targets)
            offered += actions(target);
        QAccessibleInterface* const cell = QAccessible::queryAccessibleInterface(form_->Cells[9]);
        // The actions are called although none is on offer, as a tool may still do with a list it
        // read before the box opened.
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QAccessible::queryAccessibleInterface(form_->N1)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        // What the actions would have queued comes before the box closes.
        QTimer::singleShot(50, box, [box] { box->close(); });
    });
    behind.start(10);
    // Returns once the timer above has closed the box.
    opens(*form_);
    QVERIFY(tried);
    QCOMPARE(offered, QStringList());
    // Runs whatever is still queued, so that a late action would show in the checks below.
    QCoreApplication::processEvents();
    QVERIFY(form_->Board.Cells[5].IsFlagged());   // no New Game
    QVERIFY(form_->Board.Cells[9].IsCovered());   // not uncovered
    QVERIFY(!form_->Board.Cells[9].IsFlagged());  // not flagged

    for (QObject* target : targets)
        QVERIFY(!actions(target).isEmpty());
    // The same toggle that had no effect behind the box; its flag is waited for, as the action may
    // do its work in a later turn of the event loop.
    QAccessible::queryAccessibleInterface(form_->Cells[9])->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(form_->Board.Cells[9].IsFlagged());
}

void FormTest::everyBoxBelongsToTheWindow_data()
{
    // Takes over all rows of the other test and adds a way of opening About that goes through
    // neither the mouse nor the keyboard.
    nothingActsBehindABox_data();
    QTest::newRow("About, by a screen reader's action") << std::function<void(TForm1&)>([](TForm1& form) {
        QAccessible::queryAccessibleInterface(form.I1)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    });
}

// Each box is the window's own: a window of its own whose parent is the main
// window, so that the desktop keeps it above that window (on Wayland nothing
// else ties the two), however it was asked for.
void FormTest::everyBoxBelongsToTheWindow()
{
    QFETCH(std::function<void(TForm1&)>, opens);
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The starting values fail the checks at the end, so a row whose box never came up cannot
    // pass.
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    bool isWindow = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* const box = QApplication::activeModalWidget();
        // A widget may have no window handle until it is shown, and the handle is read below.
        if (!box || !box->isVisible())
            return;
        answer.stop();
        // Copied out while the box is open, because it may be gone once `opens` returns.
        parent = box->parentWidget();
        transientParent = box->windowHandle()->transientParent();
        isWindow = box->isWindow();
        box->close();
    });
    answer.start(10);
    opens(*form_);
    QVERIFY(isWindow);
    QCOMPARE(parent, form_.get());
    // The widget's parent and the window's transient parent are separate ties; the second is the
    // one the desktop is told of.
    QCOMPARE(transientParent, form_->windowHandle());
}

void FormTest::ctrlQQuits()
{
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form_->isVisible());
    // Quitting closes the window, which frees its cells and sets their pointers to null, while the
    // menu objects live on with the form.
    QVERIFY(form_->Cells[0] == nullptr);
    // The menu keeps its texts.
    QCOMPARE(form_->N3->text(), QStringLiteral("結束(&E)"));
    QCOMPARE(form_->N1->text(), QStringLiteral("新遊戲(&N)"));
}

void FormTest::closingFreesEveryCell()
{
    form_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->N1Click(nullptr);
    // A QPointer turns null when its object is deleted, so it shows that the cell itself has gone
    // and not just that the array was cleared.
    QPointer<CellPanel> first = form_->Cells[0];
    QVERIFY(form_->close());
    QVERIFY(first.isNull());
    // The array must hold no pointer to a freed cell, since the form outlives its cells.
    for (CellPanel* cell : form_->Cells)
        QVERIFY(cell == nullptr);
}

// Makes the main function, with a QApplication around the test run. The moc output is included
// below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(FormTest)
#include "tst_form.moc"

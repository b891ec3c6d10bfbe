// SPDX-License-Identifier: GPL-3.0-or-later
// Flags and the end of a game, on boards written as text and a scripted
// view, which records the wins handed on to the leaderboard.
#include "BoardText.h"
#include "ScriptedView.h"

#include <QTest>

#include <stdexcept>
#include <vector>

namespace {

// Presses the right button on prepared boards and checks the rules for placing flags, winning and
// losing. GameFromText lays the mines, SetCells may then put the cells in mid-game, and FlagCell
// plays the press; the result is read from the Game and from the ScriptedView, which refers to
// that same Game. Placing a flag ends the game when there are as many flags as mines: a win if all
// are right, otherwise a loss. The tests also pin the order of message, board, clock and
// recording.
const char* const Lost = "你輸了.判斷錯誤哦!";

// Three mines: (0,0), (4,2) and (9,9).
const char* const ThreeMines = R"(
    *.........
    ..........
    ....*.....
    ..........
    ..........
    ..........
    ..........
    ..........
    ..........
    .........*)";

// The mine is at (5,5). With a single mine, the first flag already equals the mine count.
const char* const OneMine = R"(
    ..........
    ..........
    ..........
    ..........
    ..........
    .....*....
    ..........
    ..........
    ..........
    ..........)";

}  // namespace

class FlagsTest : public QObject {
    Q_OBJECT

private slots:
    void rightPress_data();
    void rightPress();
    void countersFollowEveryPlacingAndTakingAway();

    void oneMineDecidesAtTheFirstFlag_data();
    void oneMineDecidesAtTheFirstFlag();
    void wrongFlagLosesAndShowsTheMinesAfterTheMessage_data();
    void wrongFlagLosesAndShowsTheMinesAfterTheMessage();
    void lostByAWrongFlagCannotBeWon();
    void winRecordsTheTimeTheMessageShows();
    void wonBoardCompletedAgainRecordsNothing();
    void failedRecordingLeavesTheWonBoard();
    void takingAFlagAwayNeverCompletes();
};

void FlagsTest::rightPress_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QChar>("after");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("correct");

    // Three flags already stand against three mines, so one more makes four and passes the count
    // without ending the game. That is why every row can expect no message.
    const char* const cells = R"(
        F#########
        ##########
        ##3.F#####
        ##@*######
        #x########
        ##########
        ##########
        ##########
        ##########
        ##########)";
    // Before: a right flag at (0,0), a wrong one on button face at (1,4), and
    // the flag at (4,2) on a mine: three flags, two of them right.
    QTest::newRow("covered, no mine: a flag") << cells << 5 << 5 << QChar('F') << 4 << 2;
    // A right flag taken away lowers both counters, from 3 and 2 to 2 and 1.
    QTest::newRow("flagged mine: covered again") << cells << 0 << 0 << QChar('#') << 2 << 1;
    // A wrong flag lowers only the first counter. The cell goes back to covered, not to the button
    // face it had under the flag.
    QTest::newRow("flag on button face: covered again") << cells << 1 << 4 << QChar('#') << 2 << 2;
    // From here on the cells are already open: the press must change neither the cell nor the
    // counters.
    QTest::newRow("an uncovered number") << cells << 2 << 2 << QChar('3') << 3 << 2;
    QTest::newRow("an uncovered empty cell") << cells << 3 << 2 << QChar('.') << 3 << 2;
    QTest::newRow("a shown mine") << cells << 2 << 3 << QChar('@') << 3 << 2;
    QTest::newRow("the mine that was hit") << cells << 3 << 3 << QChar('*') << 3 << 2;
}

void FlagsTest::rightPress()
{
    QFETCH(QString, cells);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QChar, after);
    QFETCH(int, flags);
    QFETCH(int, correct);

    Game game = GameFromText(ThreeMines);
    SetCells(game, cells.toStdString());
    const std::string before = CellsAsText(game);
    ScriptedView view(game);
    FlagCell(game, view, CellIndex(column, row));

    // Only the pressed cell may differ. A row is ten symbols and a line end, so (1,4) is at 4 * 11
    // + 1 = 45.
    std::string expected = before;
    expected[row * 11 + column] = after.toLatin1();
    QCOMPARE(Q(CellsAsText(game)), Q(expected));
    QCOMPARE(game.FlagCount, flags);
    QCOMPARE(game.CorrectFlagCount, correct);
    QVERIFY(view.messages.empty());
}

void FlagsTest::countersFollowEveryPlacingAndTakingAway()
{
    Game game = GameFromText(ThreeMines);
    ScriptedView view(game);
    // Never three flags at once, so the game never ends here.
    const int presses[] = {CellIndex(0, 0), CellIndex(5, 5), CellIndex(0, 0), CellIndex(4, 2), CellIndex(4, 2), CellIndex(5, 5),
                           CellIndex(9, 9), CellIndex(0, 0), CellIndex(9, 9), CellIndex(9, 9), CellIndex(0, 0), CellIndex(1, 1)};
    // The flag count runs 1, 2, 1, 2, 1, 0, 1, 2, 1, 2, 1, 2. Recounting the board after each
    // press finds the very press at which a counter goes wrong.
    for (int cell : presses) {
        FlagCell(game, view, cell);
        QCOMPARE(FlagsOnBoard(game), std::make_pair(game.FlagCount, game.CorrectFlagCount));
    }
    // The flags left are the right one at (9,9) and the wrong one at (1,1).
    QCOMPARE(game.FlagCount, 2);
    QVERIFY(view.messages.empty());

    // A flag placed and taken away leaves the cell covered and the counters
    // as they were.
    FlagCell(game, view, CellIndex(1, 1));
    // A full copy of the game, so the presses below do not alter it.
    const Game before = game;
    FlagCell(game, view, CellIndex(7, 7));
    FlagCell(game, view, CellIndex(7, 7));
    QCOMPARE(Q(CellsAsText(game)), Q(CellsAsText(before)));
    QCOMPARE(game.FlagCount, 1);
    QCOMPARE(game.CorrectFlagCount, 1);
    QVERIFY(view.messages.empty());
}

void FlagsTest::oneMineDecidesAtTheFirstFlag_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("board");
    // The expected boards start at the left margin and end with a line end because they are
    // compared as they stand with CellsAsText; only boards that are read in may be indented.
    QTest::newRow("on the mine: won") << 5 << 5 << "你贏了.總共費時0秒" << R"(##########
##########
##########
##########
##########
#####F####
##########
##########
##########
##########
)";
    // The loss keeps the wrong flag at (4,5) and shows the missed mine beside it as '*'.
    QTest::newRow("beside it: lost") << 4 << 5 << Lost << R"(##########
##########
##########
##########
##########
####F*####
##########
##########
##########
##########
)";
}

void FlagsTest::oneMineDecidesAtTheFirstFlag()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, board);

    Game game = GameFromText(OneMine);
    ScriptedView view(game);
    // Set by hand, since GameFromText fills in the Game alone and never calls the view's
    // StartClock.
    view.clockRunning = true;
    FlagCell(game, view, CellIndex(column, row));
    // Comparing the whole list also rules out a second message.
    QCOMPARE(view.messages, std::vector<std::string>{message.toStdString()});
    QCOMPARE(Q(CellsAsText(game)), board);
}

void FlagsTest::wrongFlagLosesAndShowsTheMinesAfterTheMessage_data()
{
    QTest::addColumn<QString>("mines");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("flagged");  // the cell of the last flag, on no mine
    QTest::addColumn<QString>("lost");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("correctFlags");
    // Right flags keep "X", an unflagged mine gets "*", the wrong flag stays
    // a red "X", every other cell is untouched.
    QTest::newRow("a third flag, one mine unflagged") << QString::fromUtf8(ThreeMines) << QStringLiteral(R"(
        F#########
        ##########
        ##1#######
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        #########F)") << CellIndex(6, 6) << QStringLiteral(R"(F#########
##########
##1#*#####
##########
##########
##########
######F###
##########
##########
#########F
)") << 3 << 2;
    // Two mines here, so the second flag decides. The missed mine has index 0, which a loop
    // starting one cell late would leave covered.
    QTest::newRow("the unflagged mine in the top left corner") << QStringLiteral(R"(
        *.........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        .........*)") << QStringLiteral(R"(
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        #########F)") << CellIndex(6, 6) << QStringLiteral(R"(*#########
##########
##########
##########
##########
##########
######F###
##########
##########
#########F
)") << 2 << 1;
}

void FlagsTest::wrongFlagLosesAndShowsTheMinesAfterTheMessage()
{
    QFETCH(QString, mines);
    QFETCH(QString, cells);
    QFETCH(int, flagged);
    QFETCH(QString, lost);
    QFETCH(int, flags);
    QFETCH(int, correctFlags);
    Game game = GameFromText(mines.toStdString());
    SetCells(game, cells.toStdString());
    game.ElapsedSeconds = 12;
    ScriptedView view(game);
    view.clockRunning = true;
    // Taken before the press, to work out what the player must see while the message is open.
    const std::string before = CellsAsText(game);
    FlagCell(game, view, flagged);

    QCOMPARE(view.messages, std::vector<std::string>{Lost});
    // While the message is open, the new flag is the only change; the missed mines must not show
    // yet. For (6,6) the position is 6 * 11 + 6 = 72.
    std::string atMessage = before;
    atMessage[RowOf(flagged) * 11 + ColumnOf(flagged)] = 'F';
    QCOMPARE(Q(view.boardsAtMessages.at(0)), Q(atMessage));
    QCOMPARE(Q(CellsAsText(game)), lost);
    QCOMPARE(game.FlagCount, flags);
    QCOMPARE(game.CorrectFlagCount, correctFlags);
    QCOMPARE(game.ElapsedSeconds, 12);
    // Unlike a win, a loss stops neither the game's clock nor the view's.
    QVERIFY(game.ClockRunning);
    QVERIFY(view.clockRunning);
}

void FlagsTest::lostByAWrongFlagCannotBeWon()
{
    Game game = GameFromText(ThreeMines);
    ScriptedView view(game);
    // The third flag is wrong and makes three flags on three mines, which loses and turns the mine
    // at (4,2) into a '*'.
    for (int cell : {CellIndex(0, 0), CellIndex(9, 9), CellIndex(6, 6)})
        FlagCell(game, view, cell);
    QCOMPARE(view.messages.size(), std::size_t{1});

    // The unflagged mine is now a red "*": it takes no flag.
    FlagCell(game, view, CellIndex(6, 6));
    // If this press placed a flag, all three mines would be flagged and the lost game would become
    // a win. The count must stay at 2 instead.
    FlagCell(game, view, CellIndex(4, 2));
    QCOMPARE(game.Cells[CellIndex(4, 2)].text, std::string("*"));
    QCOMPARE(game.FlagCount, 2);
    // Back to as many flags as mines: the loss again.
    FlagCell(game, view, CellIndex(3, 3));
    // The third flag can now only be a wrong one, so each time the count is reached the loss is
    // shown again.
    QCOMPARE(view.messages, (std::vector<std::string>{Lost, Lost}));
    QCOMPARE(FlagsOnBoard(game), std::make_pair(game.FlagCount, game.CorrectFlagCount));
}

void FlagsTest::winRecordsTheTimeTheMessageShows()
{
    Game game = GameFromText(ThreeMines);
    game.ElapsedSeconds = 37;
    ScriptedView view(game);
    view.clockRunning = true;
    // The clock ticks while the message is open, if it still runs.
    view.whileMessageOpen = [&] {
        // If the clock were stopped only after the message, these five ticks would take the time
        // from 37 to 42, and the recorded time would no longer be the one shown.
        for (int tick = 0; tick < 5 && view.clockRunning; ++tick)
            ClockTick(game);
    };
    // The win goes to the leaderboard after the message, with the clock
    // stopped.
    std::size_t messagesAtRecording = 0;
    // This and the count above start at values the checks reject, so the test also fails if
    // RecordWin is never called.
    bool clockAtRecording = true;
    view.whileRecording = [&] {
        messagesAtRecording = view.messages.size();
        clockAtRecording = view.clockRunning;
    };
    for (int cell : {CellIndex(0, 0), CellIndex(4, 2), CellIndex(9, 9)})
        FlagCell(game, view, cell);

    QCOMPARE(view.messages, std::vector<std::string>{"你贏了.總共費時37秒"});
    QCOMPARE(messagesAtRecording, std::size_t{1});
    QVERIFY(!clockAtRecording);
    QVERIFY(!view.clockRunning);
    QVERIFY(!game.ClockRunning);
    QCOMPARE(game.ElapsedSeconds, 37);
    QCOMPARE(view.recordedWins, std::vector<int>{37});
}

void FlagsTest::wonBoardCompletedAgainRecordsNothing()
{
    Game game = GameFromText(ThreeMines);
    game.ElapsedSeconds = 20;
    ScriptedView view(game);
    for (int cell : {CellIndex(0, 0), CellIndex(4, 2), CellIndex(9, 9)})
        FlagCell(game, view, cell);
    QCOMPARE(view.recordedWins, std::vector<int>{20});

    // Taken away and put back: the same message, no second entry.
    FlagCell(game, view, CellIndex(4, 2));
    // The flags go from 3 to 2 and back to 3, which completes the board a second time: the message
    // returns, but the list of wins must not grow.
    FlagCell(game, view, CellIndex(4, 2));
    QCOMPARE(view.messages, (std::vector<std::string>{"你贏了.總共費時20秒", "你贏了.總共費時20秒"}));
    QCOMPARE(view.recordedWins, std::vector<int>{20});

    // Cells stay open after a win, and flags can go past the mine count.
    RevealCell(game, view, CellIndex(5, 5));
    FlagCell(game, view, CellIndex(7, 7));
    // Four flags on three mines: the count no longer equals the mines, so the number of messages
    // stays at two.
    QCOMPARE(game.FlagCount, 4);
    QCOMPARE(view.messages.size(), std::size_t{2});

    // The next game enters the leaderboard again.
    NewGame(game, view, [] { return 0; });
    // The number source gives 0 for every draw, and the test relies on this laying a single mine
    // at (0,0): one flag there wins, with the time set here.
    game.ElapsedSeconds = 4;
    FlagCell(game, view, CellIndex(0, 0));
    QCOMPARE(view.recordedWins, (std::vector<int>{20, 4}));
}

void FlagsTest::failedRecordingLeavesTheWonBoard()
{
    Game game = GameFromText(OneMine);
    ScriptedView view(game);
    view.clockRunning = true;
    // Stands for a leaderboard that cannot be updated: the exception comes out of RecordWin in the
    // middle of the win.
    view.whileRecording = [] { throw std::runtime_error("'abc' is not a valid integer value"); };
    // FlagCell must let the exception through to its caller. By then the message has been shown
    // and the clock stopped, and the flag and its counter stay as the win left them.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, FlagCell(game, view, CellIndex(5, 5)));
    QCOMPARE(view.messages.size(), std::size_t{1});
    QVERIFY(!view.clockRunning);
    QCOMPARE(game.Cells[CellIndex(5, 5)].text, std::string("X"));
    QCOMPARE(game.CorrectFlagCount, 1);
}

void FlagsTest::takingAFlagAwayNeverCompletes()
{
    // Four flags on three mines; taking the wrong one away leaves three right
    // flags, and nothing is shown until the next flag is placed.
    Game game = GameFromText(ThreeMines);
    // Sets four flags directly, without FlagCell, so no message arises on the way. The one at
    // (6,6) is on no mine.
    SetCells(game, R"(
        F#########
        ##########
        ####F#####
        ##########
        ##########
        ##########
        ######F###
        ##########
        ##########
        #########F)");
    ScriptedView view(game);
    FlagCell(game, view, CellIndex(6, 6));
    QVERIFY(view.messages.empty());
    // Both counters now equal the mine count, the very state that wins when a flag is placed.
    // Completion must therefore be tested on placing a flag, not after every change.
    QCOMPARE(game.FlagCount, game.MineCount);
    QCOMPARE(game.CorrectFlagCount, game.MineCount);
}

// No application object is made: the rules and the scripted view need neither widgets nor an event
// loop.
QTEST_APPLESS_MAIN(FlagsTest)
#include "tst_flags.moc"

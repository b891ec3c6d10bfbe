// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of New Game, the clock and uncovering cells, on boards written as
// text and a scripted view: no display.
#include "BoardText.h"
#include "ScriptedView.h"

#include <QTest>

#include <tuple>
#include <vector>

namespace {

// Exercises NewGame, RevealCell, FlagCell, ClockTick and StatusText, then compares the cells as
// text, the counters and the messages the view recorded. A game has two layers: GameFromText lays
// the mines and leaves the cells covered, and SetCells then draws what the player sees over them.
// In a mine board * is a mine; in a cell board # is covered, F a flag, x a wrong flag, @ a shown
// mine, * the mine that was hit, a digit a count and . an uncovered empty cell. Draws reach
// NewGame through the function passed to it, so the boards here are reproducible.
const char* const AllCovered = R"(
    ##########
    ##########
    ##########
    ##########
    ##########
    ##########
    ##########
    ##########
    ##########
    ##########)";

}  // namespace

// Qt Test calls each private slot as a test, and a slot with a _data twin once for every row the
// twin adds. A failed QVERIFY or QCOMPARE returns from the slot at once, so the checks after it do
// not run. Each test builds its own Game, so none depends on another having run.
class RulesTest : public QObject {
    Q_OBJECT

private slots:
    void newGameLaysMinesFromTwentyDraws_data();
    void newGameLaysMinesFromTwentyDraws();
    void newGameClearsTheBoardAndCounters();
    void clockCountsTicksUntilNextNewGame();

    void neighbourCounts_data();
    void neighbourCounts();
    void uncoveringChangesOnlyThatCell();
    void everyCellActionWaitsForTheFirstGame_data();
    void everyCellActionWaitsForTheFirstGame();
    void statusText_data();
    void statusText();
    void clicksOnCellsThatAreNotCoveredDoNothing_data();
    void clicksOnCellsThatAreNotCoveredDoNothing();
    void hittingAMineShowsEveryMineThenTheMessage_data();
    void hittingAMineShowsEveryMineThenTheMessage();
    void afterAMineACoveredCellUncoversAsBefore();
};

void RulesTest::newGameLaysMinesFromTwentyDraws_data()
{
    QTest::addColumn<std::vector<int>>("draws");
    QTest::addColumn<QString>("mines");

    // The first draw of a placement picks the row, the second the column.
    QTest::newRow("ten distinct placements on the diagonal")
        << std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}
        << "*.........  .*........  ..*.......  ...*......  ....*....."
           ".....*....  ......*...  .......*..  ........*.  .........*";
    // The parentheses matter: braces would make a list of two numbers, 20 and 0. Ten placements
    // land on row 0, column 0, and the mine count must be 1, not 10.
    QTest::newRow("every placement on one cell makes one mine")
        << std::vector<int>(20, 0)
        << "*.........  ..........  ..........  ..........  .........."
           "..........  ..........  ..........  ..........  ..........";
    // The last ten draws repeat the first ten modulo 10: 32762 and 32763 give row 2, column 3
    // again, and 32758 and 32759 give row 8, column 9. Five mines remain, as a placement on a
    // mined cell is not tried again.
    QTest::newRow("collisions after five placements, large draws taken modulo 10")
        << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32762, 32763, 14, 15, 16, 17, 32768 - 10, 32759}
        << ".*........  ..........  ...*......  ..........  .....*...."
           "..........  .......*..  ..........  .........*  ..........";
    // Only 0 and 9 are drawn, and never 0 for both row and column, so three corners get a mine and
    // the top left stays empty. Swapping row and column would leave this board unchanged; the row
    // above catches that, with 0, 1 meaning row 0, column 1.
    QTest::newRow("the far corners")
        << std::vector<int>{9, 9, 0, 9, 9, 0, 9, 9, 9, 9, 0, 9, 9, 0, 0, 9, 9, 0, 9, 9}
        << ".........*  ..........  ..........  ..........  .........."
           "..........  ..........  ..........  ..........  *........*";
}

void RulesTest::newGameLaysMinesFromTwentyDraws()
{
    QFETCH(std::vector<int>, draws);
    QFETCH(QString, mines);

    Game game;
    ScriptedView view(game);
    std::size_t drawn = 0;
    // A twenty-first draw makes at() throw, and the check of drawn catches fewer than twenty, so
    // the number of draws is fixed even when placements collide.
    NewGame(game, view, [&] { return draws.at(drawn++); });

    const Game expected = GameFromText(mines.toStdString());
    QCOMPARE(drawn, std::size_t{20});
    QVERIFY(game.Mines == expected.Mines);
    QCOMPARE(game.MineCount, expected.MineCount);
    // The caption shows the number of distinct mines, so colliding placements lower it too.
    QCOMPARE(Q(view.caption), QStringLiteral("Pelmora(數量:%1)").arg(expected.MineCount));
    QCOMPARE(Q(CellsAsText(game)), Q(CellsAsText(expected)));
    QVERIFY(view.messages.empty());
}

void RulesTest::newGameClearsTheBoardAndCounters()
{
    Game game = GameFromText(R"(
        *.........
        .*........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        .........*)");
    SetCells(game, R"(
        F#########
        #x########
        #2########
        ##########
        ##########
        ##########
        #####.####
        ##########
        ##########
        ########3F)");
    // Values a finished game could leave behind; each must be back at its starting value after
    // NewGame, with -1 standing for no mine hit.
    game.ElapsedSeconds = 17;
    game.HitMine = CellIndex(1, 1);
    ScriptedView view(game);
    int next = 0;
    // The draws run 0, 1, 2, 0, 1, 2 and so on, giving row and column pairs (0, 1), (2, 0), (1, 2)
    // in turn. No new mine can fall beyond row 2 or column 2, so a mine still at (9, 9) would be
    // left over from the old board.
    NewGame(game, view, [&] { return next++ % 3; });

    QCOMPARE(Q(CellsAsText(game)), Q(CellsAsText(GameFromText(AllCovered))));
    QCOMPARE(game.FlagCount, 0);
    QCOMPARE(game.CorrectFlagCount, 0);
    QCOMPARE(game.ElapsedSeconds, 0);
    QCOMPARE(game.HitMine, -1);
    QVERIFY(game.Mines[CellIndex(9, 9)] == 0);
    QVERIFY(game.ClockRunning);
    QVERIFY(view.clockRunning);
}

void RulesTest::clockCountsTicksUntilNextNewGame()
{
    Game game;
    ScriptedView view(game);
    QVERIFY(!game.ClockRunning);
    // A constant draw of 3 puts all ten placements on column 3, row 3, so the test knows where the
    // single mine is.
    NewGame(game, view, [] { return 3; });
    for (int tick = 0; tick < 5; ++tick)
        ClockTick(game);
    QCOMPARE(game.ElapsedSeconds, 5);
    RevealCell(game, view, CellIndex(3, 3));  // the mine: a loss leaves the clock alone
    ClockTick(game);
    QCOMPARE(game.ElapsedSeconds, 6);
    QVERIFY(game.ClockRunning);
    NewGame(game, view, [] { return 3; });
    QCOMPARE(game.ElapsedSeconds, 0);
}

// One board for the neighbour counts: corners, borders, a ring of eight and
// the seam between the last row of one column and the first row of the next.
const char* const CountingBoard = R"(
    .*........
    **......*.
    ..........
    .....***..
    .....*.*..
    .....***..
    ..........
    ..........
    ........**
    *.......*.)";

void RulesTest::neighbourCounts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("top left corner counts its three") << 0 << 0 << "3";
    QTest::newRow("bottom right corner counts its three") << 9 << 9 << "3";
    QTest::newRow("inside a ring of eight") << 6 << 4 << "8";
    QTest::newRow("left border") << 0 << 2 << "2";
    QTest::newRow("bottom border") << 7 << 9 << "2";
    // Cells are numbered down the columns, so the cell just before this one is the bottom of
    // column 8, which holds a mine. Stepping back by index without checking the border would count
    // it and give 2 instead of 1.
    QTest::newRow("top right corner, not the bottom of the column before") << 9 << 0 << "1";
    QTest::newRow("bottom of column 0, not the top of column 1") << 0 << 8 << "1";
    QTest::newRow("no neighbouring mine leaves the text empty") << 4 << 0 << "";
    QTest::newRow("border without a mine") << 9 << 4 << "";
}

void RulesTest::neighbourCounts()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);

    Game game = GameFromText(CountingBoard);
    ScriptedView view(game);
    RevealCell(game, view, CellIndex(column, row));
    // The colour is checked besides the text because a covered cell and an uncovered one with no
    // mine near it both have empty text.
    QCOMPARE(game.Cells[CellIndex(column, row)].colour, Colour::clBtnFace);
    QCOMPARE(Q(game.Cells[CellIndex(column, row)].text), text);
    QCOMPARE(NeighbourMines(game, CellIndex(column, row)), text.isEmpty() ? 0 : text.toInt());
    QVERIFY(view.messages.empty());
}

void RulesTest::uncoveringChangesOnlyThatCell()
{
    Game game = GameFromText(CountingBoard);
    ScriptedView view(game);
    // No mine touches this cell, yet its neighbours must stay covered: uncovering an empty cell
    // does not spread. The second cell lies just above the ring and counts the three mines of its
    // top row.
    RevealCell(game, view, CellIndex(3, 7));
    RevealCell(game, view, CellIndex(6, 2));
    QCOMPARE(Q(CellsAsText(game)), Q(R"(##########
##########
######3###
##########
##########
##########
##########
###.######
##########
##########
)"));
    QCOMPARE(std::make_tuple(game.FlagCount, game.CorrectFlagCount, game.ElapsedSeconds), std::make_tuple(0, 0, 0));
}

void RulesTest::everyCellActionWaitsForTheFirstGame_data()
{
    QTest::addColumn<bool>("flag");  // a right-button press, else a click
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("a click") << false << 0 << 0;
    QTest::newRow("a click in the far corner") << false << 9 << 9;
    QTest::newRow("a right-button press") << true << 4 << 4;
}

void RulesTest::everyCellActionWaitsForTheFirstGame()
{
    QFETCH(bool, flag);
    QFETCH(int, column);
    QFETCH(int, row);
    Game game;  // as at program start: blank cells, no mines
    ScriptedView view(game);
    // The blank cells are recorded first, so the comparison shows that the refused action changed
    // nothing but the list of messages.
    const std::string before = CellsAsText(game);
    if (flag)
        FlagCell(game, view, CellIndex(column, row));
    else
        RevealCell(game, view, CellIndex(column, row));
    QCOMPARE(view.messages, std::vector<std::string>{"請選擇開始新遊戲"});
    QCOMPARE(Q(CellsAsText(game)), Q(before));
    QCOMPARE(game.FlagCount, 0);
}

void RulesTest::clicksOnCellsThatAreNotCoveredDoNothing_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");

    // The 3 at (1, 1) is deliberately not the true count, which is 1 for the mines used below. A
    // click that counted again would therefore change the text and be noticed.
    const char* const board = R"(
        F#########
        #3########
        ##.#######
        ###x######
        ####@#####
        #####*####
        ##########
        ##########
        ##########
        ##########)";
    QTest::newRow("a flag protects the mine under it") << board << 0 << 0;
    QTest::newRow("an uncovered number") << board << 1 << 1;
    QTest::newRow("an uncovered empty cell") << board << 2 << 2;
    QTest::newRow("a wrong flag after a loss") << board << 3 << 3;
    QTest::newRow("a shown mine") << board << 4 << 4;
    QTest::newRow("the mine that was hit") << board << 5 << 5;
}

void RulesTest::clicksOnCellsThatAreNotCoveredDoNothing()
{
    QFETCH(QString, cells);
    QFETCH(int, column);
    QFETCH(int, row);

    Game game = GameFromText(R"(
        *.........
        ..........
        ..........
        ..........
        ....*.....
        .....*....
        ..........
        ..........
        ..........
        ..........)");
    SetCells(game, cells.toStdString());
    const std::string before = CellsAsText(game);
    ScriptedView view(game);
    RevealCell(game, view, CellIndex(column, row));
    QCOMPARE(Q(CellsAsText(game)), Q(before));
    QVERIFY(view.messages.empty());
}

void RulesTest::hittingAMineShowsEveryMineThenTheMessage_data()
{
    QTest::addColumn<QString>("mines");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("hit");
    QTest::addColumn<QString>("lost");  // the board the message and the end show
    QTest::addColumn<int>("mineCount");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("correctFlags");
    // The flags at (0, 0) and (4, 0) stand on mines and stay F; those at (1, 1) and (6, 9) do not
    // and become x, hence 4 flags, 2 of them correct. The 1 at (3, 3) is kept, while covered cells
    // without a mine turn empty and get no count, even beside a mine. The flag counters keep their
    // values through the loss.
    QTest::newRow("flags right and wrong, numbers, the corners") << QStringLiteral(R"(
        *...*.....
        ..........
        ..*.......
        ..........
        ..........
        ..........
        .......*..
        ..........
        ..........
        .........*)") << QStringLiteral(R"(
        F###F#####
        #F########
        ##########
        ###1######
        ##########
        ##########
        ##########
        ######.###
        ##########
        ######F###)") << CellIndex(2, 2) << QStringLiteral(R"(F...F.....
.x........
..*.......
...1......
..........
..........
.......@..
..........
..........
......x..@
)") << 5 << 4 << 2;
    // The mine not hit is the first cell and the one hit is the last, so a loop that missed either
    // end of the board would fail here.
    QTest::newRow("a covered mine in the top left corner") << QStringLiteral(R"(
        *.........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        .........*)") << QString::fromUtf8(AllCovered) << CellIndex(9, 9) << QStringLiteral(R"(@.........
..........
..........
..........
..........
..........
..........
..........
..........
.........*
)") << 2 << 0 << 0;
}

void RulesTest::hittingAMineShowsEveryMineThenTheMessage()
{
    QFETCH(QString, mines);
    QFETCH(QString, cells);
    QFETCH(int, hit);
    QFETCH(QString, lost);
    QFETCH(int, mineCount);
    QFETCH(int, flags);
    QFETCH(int, correctFlags);
    Game game = GameFromText(mines.toStdString());
    SetCells(game, cells.toStdString());
    game.ElapsedSeconds = 9;
    ScriptedView view(game);
    RevealCell(game, view, hit);

    QCOMPARE(Q(CellsAsText(game)), lost);
    QCOMPARE(view.messages, std::vector<std::string>{"你踩到地雷了=.="});
    // The view keeps the board as it stood when the message came up. It must already equal the
    // final board, so the mines have to be shown before the message, not after the player closes
    // it.
    QCOMPARE(Q(view.boardsAtMessages.at(0)), lost);
    // A screen reader names the mine that lost the game.
    QCOMPARE(game.HitMine, hit);
    QCOMPARE(game.FlagCount, flags);
    QCOMPARE(game.CorrectFlagCount, correctFlags);
    QCOMPARE(game.MineCount, mineCount);
    QCOMPARE(game.ElapsedSeconds, 9);
    QVERIFY(game.ClockRunning);
}

void RulesTest::afterAMineACoveredCellUncoversAsBefore()
{
    // A flag taken away after a loss leaves a covered cell, open to a click.
    Game game = GameFromText(R"(
        *.........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........)");
    ScriptedView view(game);
    RevealCell(game, view, CellIndex(0, 0));
    // Sets the covered state by hand, since the loss has uncovered the board. The click must then
    // count the mine at (0, 0) and show 1, though the game is already lost.
    game.Cells[CellIndex(1, 1)] = {Colour::clGrayText, ""};
    RevealCell(game, view, CellIndex(1, 1));
    QCOMPARE(Q(game.Cells[CellIndex(1, 1)].text), QStringLiteral("1"));
    QCOMPARE(game.Cells[CellIndex(1, 1)].colour, Colour::clBtnFace);
}

void RulesTest::statusText_data()
{
    QTest::addColumn<int>("mines");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // This row and the last differ only in the mine count, and the clock flag is left at its
    // default in all three. So a mine count of 0 is what selects the text for no game yet.
    QTest::newRow("before the first game") << 0 << 0 << 0 << QStringLiteral("尚未開始遊戲");
    QTest::newRow("a game under way") << 10 << 3 << 25 << QStringLiteral("數量 10，旗子 3，時間 25 秒");
    QTest::newRow("one mine, no flag yet") << 1 << 0 << 0 << QStringLiteral("數量 1，旗子 0，時間 0 秒");
}

void RulesTest::statusText()
{
    QFETCH(int, mines);
    QFETCH(int, flags);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    Game game;
    game.MineCount = mines;
    game.FlagCount = flags;
    game.ElapsedSeconds = seconds;
    QCOMPARE(QString::fromStdString(StatusText(game)), text);
}

// Runs the tests without creating an application object. The moc output is included below because
// a class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(RulesTest)
#include "tst_rules.moc"

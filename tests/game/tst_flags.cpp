// Flags and the end of a game, on boards written as text and a scripted
// player. Wins go to a bomb.ini in a temporary directory.
#include "BoardText.h"
#include "LeaderboardFiles.h"
#include "ScriptedPlayer.h"
#include "leaderboard/Failure.h"

#include <QtTest>

#include <vector>

namespace {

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

// The flags as the counters should see them.
void CheckCounters(const Game& game)
{
    int flags = 0;
    int correct = 0;
    for (int i = 0; i < CellCount; ++i) {
        if (game.Cells[i].text == "X") {
            ++flags;
            correct += game.Mines[i];
        }
    }
    QCOMPARE(game.FlagCount, flags);
    QCOMPARE(game.CorrectFlagCount, correct);
}

}  // namespace

class FlagsTest : public QObject {
    Q_OBJECT

private slots:
    void rightPress_data();
    void rightPress();
    void rightPressBeforeTheFirstGameAsksForANewGame();
    void countersFollowEveryPlacingAndTakingAway();

    void oneMineDecidesAtTheFirstFlag_data();
    void oneMineDecidesAtTheFirstFlag();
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
    QTest::newRow("flagged mine: covered again") << cells << 0 << 0 << QChar('#') << 2 << 1;
    QTest::newRow("flag on button face: covered again") << cells << 1 << 4 << QChar('#') << 2 << 2;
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
    ScriptedPlayer player(game);
    FlagCell(game, player, At(column, row));

    std::string expected = before;
    expected[row * 11 + column] = after.toLatin1();
    QCOMPARE(Q(CellsAsText(game)), Q(expected));
    QCOMPARE(game.FlagCount, flags);
    QCOMPARE(game.CorrectFlagCount, correct);
    QVERIFY(player.messages.empty());
}

void FlagsTest::rightPressBeforeTheFirstGameAsksForANewGame()
{
    Game game;
    ScriptedPlayer player(game);
    FlagCell(game, player, At(4, 4));
    QCOMPARE(player.messages, std::vector<std::string>{"請選擇開始新遊戲"});
    QCOMPARE(game.Cells[At(4, 4)].colour, Colour::clBtnFace);
    QCOMPARE(game.FlagCount, 0);
}

void FlagsTest::countersFollowEveryPlacingAndTakingAway()
{
    Game game = GameFromText(ThreeMines);
    ScriptedPlayer player(game);
    // Never three flags at once, so the game never ends here.
    const int presses[] = {At(0, 0), At(5, 5), At(0, 0), At(4, 2), At(4, 2), At(5, 5),
                           At(9, 9), At(0, 0), At(9, 9), At(9, 9), At(0, 0), At(1, 1)};
    for (int cell : presses) {
        FlagCell(game, player, cell);
        CheckCounters(game);
    }
    QCOMPARE(game.FlagCount, 2);
    QVERIFY(player.messages.empty());

    // A flag placed and taken away leaves the cell covered and the counters as before.
    FlagCell(game, player, At(1, 1));
    const Game before = game;
    FlagCell(game, player, At(7, 7));
    FlagCell(game, player, At(7, 7));
    QCOMPARE(Q(CellsAsText(game)), Q(CellsAsText(before)));
    QCOMPARE(game.FlagCount, 1);
    QCOMPARE(game.CorrectFlagCount, 1);
    QVERIFY(player.messages.empty());
}

void FlagsTest::oneMineDecidesAtTheFirstFlag_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("board");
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

    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    Game game = GameFromText(OneMine);
    ScriptedPlayer player(game);
    player.clockRunning = true;
    FlagCell(game, player, At(column, row));
    QCOMPARE(player.messages, std::vector<std::string>{message.toStdString()});
    QCOMPARE(Q(CellsAsText(game)), board);
}

void FlagsTest::wrongFlagLosesAndShowsTheMinesAfterTheMessage()
{
    Game game = GameFromText(ThreeMines);
    SetCells(game, R"(
        F#########
        ##########
        ##1#######
        ##########
        ##########
        ##########
        ##########
        ##########
        ##########
        #########F)");
    game.ElapsedSeconds = 12;
    ScriptedPlayer player(game);
    player.clockRunning = true;
    const std::string before = CellsAsText(game);
    FlagCell(game, player, At(6, 6));  // a third flag, on no mine

    QCOMPARE(player.messages, std::vector<std::string>{Lost});
    std::string atMessage = before;
    atMessage[6 * 11 + 6] = 'F';
    QCOMPARE(Q(player.boardsAtMessages.at(0)), Q(atMessage));
    // Right flags keep "X", the unflagged mine gets "*", the wrong flag stays
    // a red "X", every other cell is untouched.
    QCOMPARE(Q(CellsAsText(game)), Q(R"(F#########
##########
##1#*#####
##########
##########
##########
######F###
##########
##########
#########F
)"));
    QCOMPARE(game.FlagCount, 3);
    QCOMPARE(game.CorrectFlagCount, 2);
    QCOMPARE(game.ElapsedSeconds, 12);
    QVERIFY(game.ClockRunning);
    QVERIFY(player.clockRunning);
}

void FlagsTest::lostByAWrongFlagCannotBeWon()
{
    Game game = GameFromText(ThreeMines);
    ScriptedPlayer player(game);
    for (int cell : {At(0, 0), At(9, 9), At(6, 6)})
        FlagCell(game, player, cell);
    QCOMPARE(player.messages.size(), std::size_t{1});

    // The unflagged mine is now a red "*": it takes no flag.
    FlagCell(game, player, At(6, 6));
    FlagCell(game, player, At(4, 2));
    QCOMPARE(game.Cells[At(4, 2)].text, std::string("*"));
    QCOMPARE(game.FlagCount, 2);
    // Back to as many flags as mines: the loss again.
    FlagCell(game, player, At(3, 3));
    QCOMPARE(player.messages, (std::vector<std::string>{Lost, Lost}));
    CheckCounters(game);
}

void FlagsTest::winRecordsTheTimeTheMessageShows()
{
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    Game game = GameFromText(ThreeMines);
    game.ElapsedSeconds = 37;
    ScriptedPlayer player(game);
    player.clockRunning = true;
    player.answers = {"Ann"};
    // The clock ticks while the message is open, if it still runs.
    player.whileMessageOpen = [&] {
        for (int tick = 0; tick < 5 && player.clockRunning; ++tick)
            ClockTick(game);
    };
    for (int cell : {At(0, 0), At(4, 2), At(9, 9)})
        FlagCell(game, player, cell);

    QCOMPARE(player.messages, std::vector<std::string>{"你贏了.總共費時37秒"});
    QVERIFY(!player.clockRunning);
    QVERIFY(!game.ClockRunning);
    QCOMPARE(game.ElapsedSeconds, 37);
    QCOMPARE(player.questions.size(), std::size_t{1});
    QCOMPARE(B(FileBytes("bomb.ini")), B(LeaderboardFile("Ann:37 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
}

void FlagsTest::wonBoardCompletedAgainRecordsNothing()
{
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    Game game = GameFromText(ThreeMines);
    game.ElapsedSeconds = 20;
    ScriptedPlayer player(game);
    player.answers = {"Ann", "Ann again"};
    for (int cell : {At(0, 0), At(4, 2), At(9, 9)})
        FlagCell(game, player, cell);
    const std::string afterWin = FileBytes("bomb.ini");

    // Taken away and put back: the same message, no second entry.
    FlagCell(game, player, At(4, 2));
    FlagCell(game, player, At(4, 2));
    QCOMPARE(player.messages, (std::vector<std::string>{"你贏了.總共費時20秒", "你贏了.總共費時20秒"}));
    QCOMPARE(player.questions.size(), std::size_t{1});
    QCOMPARE(B(FileBytes("bomb.ini")), B(afterWin));

    // Cells stay open after a win, and flags can go past the mine count.
    RevealCell(game, player, At(5, 5));
    FlagCell(game, player, At(7, 7));
    QCOMPARE(game.FlagCount, 4);
    QCOMPARE(player.messages.size(), std::size_t{2});

    // The next game enters the leaderboard again.
    NewGame(game, player, [] { return 0; });
    FlagCell(game, player, At(0, 0));
    QCOMPARE(player.questions.size(), std::size_t{2});
}

void FlagsTest::failedRecordingLeavesTheWonBoard()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", LeaderboardFile("A:10 B:20 C:abc D:40 E:50"));
    Game game = GameFromText(OneMine);
    ScriptedPlayer player(game);
    player.clockRunning = true;
    QVERIFY_THROWS_EXCEPTION(Failure, FlagCell(game, player, At(5, 5)));
    QCOMPARE(player.messages.size(), std::size_t{1});
    QVERIFY(!player.clockRunning);
    QCOMPARE(game.Cells[At(5, 5)].text, std::string("X"));
    QCOMPARE(game.CorrectFlagCount, 1);
}

void FlagsTest::takingAFlagAwayNeverCompletes()
{
    // Four flags on three mines; taking the wrong one away leaves three right
    // flags, and nothing is shown until the next flag is placed.
    Game game = GameFromText(ThreeMines);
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
    ScriptedPlayer player(game);
    FlagCell(game, player, At(6, 6));
    QVERIFY(player.messages.empty());
    QCOMPARE(game.FlagCount, game.MineCount);
    QCOMPARE(game.CorrectFlagCount, game.MineCount);
}

QTEST_APPLESS_MAIN(FlagsTest)
#include "tst_flags.moc"

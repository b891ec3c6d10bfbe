// SPDX-License-Identifier: GPL-3.0-or-later
// Faults while the leaderboard is written: a recording process killed at
// random moments (also where the file system has no unnamed temporary files,
// or no rename that replaces a file), a power cut at any moment of a write,
// and processes recording at once. Every bomb.ini they leave, and
// every one read meanwhile, is a whole leaderboard in the layout the program
// writes; no win is lost and no temporary file stays. A short run of each by
// default; with PELMORA_STRESS set, hundreds of kills and recordings.
#include "LeaderboardFiles.h"
#include "PowerCut.h"
#include "leaderboard/Failure.h"
#include "leaderboard/LeaderboardLock.h"
#include "leaderboard/ProfileFile.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

// How many times a scenario runs: `stress` in a stress run, else `brief`.
int Rounds(int brief, int stress)
{
    return qEnvironmentVariableIsSet("PELMORA_STRESS") ? stress : brief;
}

// Starts the recorder with its arguments; with the fault shim where `fault`
// names one (see fault_shim.cpp; "" for the shim without a fault), its
// standard output and error into `output` where given, and the shim's log of
// the file-system calls into `log` where given.
pid_t StartRecorder(const std::vector<std::string>& arguments, const char* fault = nullptr, int output = -1,
                    const std::string& log = {})
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!log.empty())
            setenv("PELMORA_FS_LOG", log.c_str(), 1);
        if (fault) {
            setenv("PELMORA_FAULT", fault, 1);
            // By its name in its folder: LD_PRELOAD splits a path at blanks,
            // and the build may lie in a folder that has one.
            const std::string shim = PELMORA_FAULT_SHIM;
            setenv("LD_LIBRARY_PATH", shim.substr(0, shim.rfind('/')).c_str(), 1);
            setenv("LD_PRELOAD", shim.substr(shim.rfind('/') + 1).c_str(), 1);
            // Under AddressSanitizer the shim comes before its run-time.
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        }
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        std::vector<char*> argv{const_cast<char*>(PELMORA_RECORDER)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(PELMORA_RECORDER, argv.data());
        _exit(127);
    }
    return pid;
}

pid_t StartRecorder(long count, const char* fault = nullptr)
{
    return StartRecorder({std::to_string(count)}, fault);
}

int Finish(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs the recorder to its end under a fault: its exit code and what it
// wrote (a failure's message, or what it shows), without the last line end.
std::pair<int, QString> RunRecorder(const std::vector<std::string>& arguments, const char* fault,
                                    const std::string& log = {})
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {-1, QStringLiteral("no pipe")};
    const pid_t pid = StartRecorder(arguments, fault, pipeEnds[1], log);
    close(pipeEnds[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, count);
    close(pipeEnds[0]);
    const int status = Finish(pid);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(output).trimmed()};
}

// What the recorder's win of Player in 5 seconds left in bomb.ini: the win
// where it landed, else the default leaderboard the test put there, or no
// file.
void CheckWhatTheWinLeft(bool landed, bool file)
{
    if (landed)
        QCOMPARE(B(FileBytes("bomb.ini")),
                 B(LeaderboardFile("Player:5 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
    else if (file)
        QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultLeaderboardFile()));
    else
        QCOMPARE(FilePlace("bomb.ini").Kind(), FileKind::Nothing);
}

// The processor time this thread has used, in milliseconds.
double ThreadProcessorMilliseconds()
{
    timespec used {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1000.0 + used.tv_nsec / 1e6;
}

// Whether the bytes are a whole leaderboard: five ranks, in the layout the
// program writes, with times that are numbers in rising order.
bool WholeLeaderboard(const std::string& bytes, QString& why)
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", bytes);
    const Leaderboard entries = ReadLeaderboard(ProfileFile(LeaderboardFilePath()));
    std::string pairs;
    int previous = -1;
    for (const LeaderboardEntry& entry : entries) {
        int time = 0;
        why = FailureText([&] { time = StrToInt(entry.time); });
        if (!why.isEmpty())
            return false;
        if (time < previous) {
            why = QStringLiteral("times out of order");
            return false;
        }
        previous = time;
        pairs += entry.name + ":" + entry.time + " ";
    }
    if (bytes != LeaderboardFile(pairs)) {
        why = QStringLiteral("not in the program's layout: %1").arg(QString::fromLatin1(bytes.c_str()));
        return false;
    }
    return true;
}

// The Leaderboard text of the current directory after the game's start-up
// there; `why` the failure, if any.
std::string ShownAfterStart(QString& why)
{
    std::string shown;
    why = FailureText([&] {
        EnsureLeaderboardFile();
        shown = LeaderboardText(ReadLeaderboard(ProfileFile(LeaderboardFilePath())));
    });
    return shown;
}

// The same for a folder of these files.
std::string ShownAfterStart(const FolderFiles& files, QString& why)
{
    InTemporaryDirectory directory;
    for (const auto& [name, bytes] : files)
        WriteFileBytes(name, bytes);
    return ShownAfterStart(why);
}

QString Described(const CutState& state)
{
    QStringList files;
    for (const auto& [name, bytes] : state.files)
        files << QStringLiteral("%1 (%2 bytes)").arg(QString::fromStdString(name)).arg(bytes.size());
    return (state.afterReturn ? QStringLiteral("after the write returned: ") : QStringLiteral("during the write: "))
           + files.join(QStringLiteral(", "));
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void startUpMakesTheFileOnAnyFileSystem_data();
    void startUpMakesTheFileOnAnyFileSystem();
    void killedWhileRecording_data();
    void killedWhileRecording();
    void aPowerCutLeavesAWholeLeaderboard_data();
    void aPowerCutLeavesAWholeLeaderboard();
    void aWinLandsWhateverTheCallsSayFirst_data();
    void aWinLandsWhateverTheCallsSayFirst();
    void aStepThatFailsLosesNothing_data();
    void aStepThatFailsLosesNothing();
    void twoCopiesRecordingAtOnce();
    void twoWinsAtOnceBothLand_data();
    void twoWinsAtOnceBothLand();
    void aLockHeldTooLongFailsTheWin();
    void theLockFollowsTheFileARewritePutInPlace();
    void theFileIsLockedWhereTheFolderCannotBe_data();
    void theFileIsLockedWhereTheFolderCannotBe();
    void withoutLocksAnotherCopysWriteIsLeftAlone_data();
    void withoutLocksAnotherCopysWriteIsLeftAlone();
    void noConverterIsNoFaultOfTheName();
    void withoutAConverterTheBoardShowsItsAsciiBytes();
    void aLinkSwappedInIsNotFollowed();
    void aPipeSwappedInIsNeverRead();
};

void FaultsTest::startUpMakesTheFileOnAnyFileSystem_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("unnamed temporary files") << QByteArray();
    QTest::newRow("named temporary files only") << QByteArray("no-tmpfile");
    QTest::newRow("no RENAME_NOREPLACE: a hard link") << QByteArray("no-tmpfile,no-noreplace");
    QTest::newRow("no renameat2 at all: a hard link") << QByteArray("no-tmpfile,no-renameat2");
    QTest::newRow("no hard links") << QByteArray("no-tmpfile,no-links");
    // FAT through fusefat 0.3.
    QTest::newRow("a rename that replaces nothing") << QByteArray("no-tmpfile,no-links,no-rename-over");
}

// Start-up in a folder without bomb.ini makes it, and nothing else stays.
void FaultsTest::startUpMakesTheFileOnAnyFileSystem()
{
    QFETCH(QByteArray, fault);
    InTemporaryDirectory directory;
    QCOMPARE(Finish(StartRecorder({"start"}, fault.isEmpty() ? nullptr : fault.constData())), 0);
    QCOMPARE(FileBytes("bomb.ini"), DefaultLeaderboardFile());
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void FaultsTest::killedWhileRecording_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<int>("kills");
    QTest::newRow("unnamed temporary files") << QByteArray() << Rounds(20, 300);
    QTest::newRow("named temporary files only") << QByteArray("no-tmpfile") << Rounds(10, 150);
    // FAT through fusefat 0.3: the old file is set aside while it is replaced.
    QTest::newRow("a rename that replaces nothing") << QByteArray("no-tmpfile,no-links,no-rename-over")
                                                     << Rounds(20, 300);
}

void FaultsTest::killedWhileRecording()
{
    QFETCH(QByteArray, fault);
    QFETCH(int, kills);
    const char* const faults = fault.isEmpty() ? nullptr : fault.constData();
    InTemporaryDirectory directory;
    // The shim really takes unnamed temporary files away.
    QCOMPARE(WEXITSTATUS(Finish(StartRecorder({"probe"}, faults))), fault.contains("no-tmpfile") ? 3 : 0);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
    qInfo("seed %u", seed);
    // Times far from 0, where the recorder would start over at 600.
    int best = 1000000;  // the best time so far: each recording betters it
    WriteFileBytes("bomb.ini", LeaderboardFile("R:1000000 R:1000000 R:1000000 R:1000000 R:1000000"));
    int mostLeft = 0;
    int missing = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t recorder = StartRecorder(0, faults);
        usleep(static_cast<useconds_t>(2000 + delay(random)));
        ::kill(recorder, SIGKILL);
        Finish(recorder);
        mostLeft = std::max(mostLeft, OtherFiles(directory.Path()));
        if (access("bomb.ini", F_OK) != 0)
            ++missing;  // killed between setting the old file aside and naming the new one
        // What the game's next start finds: a whole leaderboard, with every
        // win the killed writes had landed.
        EnsureLeaderboardFile();
        QString why;
        QVERIFY2(WholeLeaderboard(FileBytes("bomb.ini"), why),
                 qPrintable(QStringLiteral("after kill %1 (seed %2): %3").arg(kill).arg(seed).arg(why)));
        const int now = StrToInt(ReadLeaderboard(ProfileFile(LeaderboardFilePath()))[0].time);
        QVERIFY2(now <= best, qPrintable(QStringLiteral("after kill %1 (seed %2): the best time went from %3 to %4")
                                             .arg(kill).arg(seed).arg(best).arg(now)));
        best = now;
    }
    // Each recording clears what killed ones left: they never pile up, and
    // one that runs to its end leaves none.
    const int leftAtEnd = OtherFiles(directory.Path());
    QCOMPARE(Finish(StartRecorder(1, faults)), 0);
    qInfo("%d kills survived (%d left no file at the name); the last leaderboard's best time %s s; at most %d "
          "temporary files at once, %d after the last kill, %d after one more recording",
          kills, missing, ReadLeaderboard(ProfileFile(LeaderboardFilePath()))[0].time.c_str(), mostLeft, leftAtEnd,
          OtherFiles(directory.Path()));
    QVERIFY2(mostLeft <= 2, "temporary files piled up");
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void FaultsTest::aPowerCutLeavesAWholeLeaderboard_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("winning");        // a win over a leaderboard; else the first start in an empty folder
    QTest::addColumn<bool>("mayLeaveEmpty");  // the new file claimed empty before it is renamed over
    const bool win = true;
    const bool start = false;
    QTest::newRow("a win, unnamed temporary file") << QByteArray("") << win << false;
    QTest::newRow("a win, named temporary file") << QByteArray("no-tmpfile") << win << false;
    // FAT through fusefat 0.3: the old file is set aside while it is replaced.
    QTest::newRow("a win, a rename that replaces nothing")
        << QByteArray("no-tmpfile,no-links,no-rename-over") << win << false;
    QTest::newRow("first start") << QByteArray("") << start << false;
    QTest::newRow("first start, no RENAME_NOREPLACE") << QByteArray("no-tmpfile,no-noreplace") << start << false;
    QTest::newRow("first start, no RENAME_NOREPLACE, no hard links")
        << QByteArray("no-tmpfile,no-noreplace,no-links") << start << true;
    QTest::newRow("first start, a rename that replaces nothing")
        << QByteArray("no-tmpfile,no-links,no-rename-over") << start << true;
}

// A power cut at any moment of a write, rebuilt from the calls the recorder
// made (PowerCut.h): the game's next start finds a whole leaderboard, the
// old or the new, and shows it; once the write returned, the new one. The
// one exception, an empty file that a first leaderboard claimed its name
// with where a rename cannot refuse to replace, is played on as a
// leaderboard with no entries, and the next win fills it.
void FaultsTest::aPowerCutLeavesAWholeLeaderboard()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, winning);
    QFETCH(bool, mayLeaveEmpty);
    // The old file spans three blocks (a long comment first), so that a part
    // of the new one can land without the rest.
    const std::string old = "; " + std::string(9000, '=') + "\r\n" + LeaderboardFile("Ann:30 Bob:40 Cy:50 Di:60 Ed:70");
    const QTemporaryDir logs;
    const std::string log = logs.path().toStdString() + "/calls.log";
    std::map<std::string, FileBefore> before;
    {
        InTemporaryDirectory directory;
        if (winning) {
            WriteFileBytes("bomb.ini", old);
            struct stat file {};
            QVERIFY(stat("bomb.ini", &file) == 0);
            before["bomb.ini"] = {file.st_ino, old};
        }
        const std::vector<std::string> command = winning ? std::vector<std::string>{"win", "45", "Cut", "0"}
                                                         : std::vector<std::string>{"start"};
        const auto [exit, error] = RunRecorder(command, fault.constData(), log);
        QCOMPARE(error, QString());
        QCOMPARE(exit, 0);
    }
    const std::string calls = FileBytes(log);
    // The write went the way the row names: an unnamed temporary file
    // wherever the file system has them, which gets its name by a link;
    // elsewhere one opened under its name.
    bool openedByName = false;
    for (const QByteArray& line : B(calls).split('\n'))
        openedByName |= line.startsWith("open ") && line.contains(".pelmora-");
    QCOMPARE(openedByName, fault.contains("no-tmpfile"));
    const PowerCut cut = StatesAfterPowerCut(before, calls);
    QVERIFY(cut.final.count("bomb.ini"));
    FolderFiles first;
    for (const auto& [name, file] : before)
        first[name] = file.bytes;
    QString why;
    const std::string shownBefore = ShownAfterStart(first, why);
    QCOMPARE(why, QString());
    const std::string shownAfter = ShownAfterStart(cut.final, why);
    QCOMPARE(why, QString());
    QCOMPARE(shownAfter == shownBefore, !winning);

    int empty = 0;
    int returned = 0;
    for (const CutState& state : cut.states) {
        const QString where = Described(state);
        returned += state.afterReturn;
        if (state.afterReturn)
            QVERIFY2(state.files.count("bomb.ini") && state.files.at("bomb.ini") == cut.final.at("bomb.ini"),
                     qPrintable(where));
        InTemporaryDirectory directory;
        for (const auto& [name, bytes] : state.files)
            WriteFileBytes(name, bytes);
        const std::string shown = ShownAfterStart(why);
        QVERIFY2(why.isEmpty(), qPrintable(where + QStringLiteral(": ") + why));
        if (mayLeaveEmpty && FileBytes("bomb.ini").empty()) {
            ++empty;
            QCOMPARE(B(shown), B(LeaderboardText(Leaderboard{})));
            QCOMPARE(
                FailureText([] { RecordWinningTime(45, [](const TextQuestion&) { return std::string("Next"); }); }),
                QString());
            QCOMPARE(B(FileBytes("bomb.ini")),
                     B(LeaderboardFile("Next:45 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
            continue;
        }
        QVERIFY2(shown == shownBefore || shown == shownAfter,
                 qPrintable(where + QStringLiteral(" shows:\n") + QString::fromStdString(shown)));
    }
    qInfo("%zu states a power cut can leave, %d of them after the write returned, %d with the empty file",
          cut.states.size(), returned, empty);
    QVERIFY(returned > 0);
    // The empty file comes exactly where a first leaderboard claims its name.
    QCOMPARE(empty > 0, mayLeaveEmpty);
}

void FaultsTest::aWinLandsWhateverTheCallsSayFirst_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("half of each write written") << QByteArray("short-writes");
    QTest::newRow("reads and writes interrupted by a signal") << QByteArray("interrupted");
    QTest::newRow("the temporary file's name taken") << QByteArray("names-taken");
    QTest::newRow("the named temporary file's name taken") << QByteArray("no-tmpfile,names-taken");
    QTest::newRow("the set-aside name taken") << QByteArray("no-tmpfile,no-links,no-rename-over,names-taken");
}

// A system that writes less than it is given, a signal in the middle of a
// call, names left by an earlier game of the same process id: the win lands
// whole, and nothing else stays.
void FaultsTest::aWinLandsWhateverTheCallsSayFirst()
{
    QFETCH(QByteArray, fault);
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    const auto [exit, error] = RunRecorder({"win", "5", "Player", "0"}, fault.constData());
    QCOMPARE(error, QString());
    QCOMPARE(exit, 0);
    QCOMPARE(B(FileBytes("bomb.ini")),
             B(LeaderboardFile("Player:5 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void FaultsTest::aStepThatFailsLosesNothing_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("file");  // a leaderboard there before the win
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("landed");  // the win's file is in place all the same
    const QString write = QStringLiteral("Unable to write to %1/bomb.ini");
    QTest::newRow("the rename over the file") << QByteArray("failing-rename") << true << write << false;
    QTest::newRow("the rename over the file, a named temporary file")
        << QByteArray("no-tmpfile,failing-rename") << true << write << false;
    QTest::newRow("the rename after the old file is set aside")
        << QByteArray("no-tmpfile,no-links,no-rename-over,failing-rename") << true << write << false;
    QTest::newRow("the rename into an empty folder") << QByteArray("failing-rename") << false << write << false;
    QTest::newRow("the rename over the empty file claimed first")
        << QByteArray("no-tmpfile,no-noreplace,no-links,failing-rename") << false << write << false;
    QTest::newRow("the temporary file's close") << QByteArray("failing-close") << true << write << false;
    QTest::newRow("the folder's sync after the rename") << QByteArray("failing-folder-sync") << true << write << true;
    QTest::newRow("reading the file") << QByteArray("failing-read") << true
                                      << QStringLiteral("Unable to read %1/bomb.ini") << false;
}

// A step of the win fails (a disk that fails, a network file system that
// lost its server): the game says so, the old leaderboard (or none) stays
// as it was, and nothing else stays.
void FaultsTest::aStepThatFailsLosesNothing()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, file);
    QFETCH(QString, message);
    QFETCH(bool, landed);
    InTemporaryDirectory directory;
    if (file)
        WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    const auto [exit, error] = RunRecorder({"win", "5", "Player", "0"}, fault.constData());
    QCOMPARE(error, message.arg(QString::fromStdString(directory.Path())));
    QCOMPARE(exit, 1);
    CheckWhatTheWinLeft(landed, file);
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void FaultsTest::twoCopiesRecordingAtOnce()
{
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    const int each = Rounds(40, 400);
    const pid_t first = StartRecorder(each);
    const pid_t second = StartRecorder(each);
    int reads = 0;
    int status = 0;
    while (waitpid(second, &status, WNOHANG) == 0) {
        QString why;
        QVERIFY2(WholeLeaderboard(FileBytes("bomb.ini"), why), qPrintable(why));
        ++reads;
    }
    QCOMPARE(status, 0);
    QCOMPARE(Finish(first), 0);
    QString why;
    QVERIFY2(WholeLeaderboard(FileBytes("bomb.ini"), why), qPrintable(why));
    QCOMPARE(OtherFiles(directory.Path()), 0);
    qInfo("%d recordings by two processes, %d whole leaderboards read meanwhile", 2 * each, reads);
}

void FaultsTest::twoWinsAtOnceBothLand_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("a local file system") << QByteArray();
    QTest::newRow("NFS") << QByteArray("nfs-locks,slow-rename");
}

// Two copies of the game in one directory win at the same time; each reads
// the leaderboard, asks its player's name (which takes a while) and writes.
// Both wins land, whatever the order.
void FaultsTest::twoWinsAtOnceBothLand()
{
    QFETCH(QByteArray, fault);
    const char* const faults = fault.isEmpty() ? nullptr : fault.constData();
    InTemporaryDirectory directory;
    const int rounds = Rounds(4, 40);
    for (int round = 0; round < rounds; ++round) {
        WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
        const pid_t first = StartRecorder({"win", "100", "First", "30"}, faults);
        const pid_t second = StartRecorder({"win", "200", "Second", "30"}, faults);
        QCOMPARE(Finish(first), 0);
        QCOMPARE(Finish(second), 0);
        QCOMPARE(B(FileBytes("bomb.ini")),
                 B(LeaderboardFile("First:100 Second:200 \xB5\x4C:600 \xB5\x4C:600 \xB5\x4C:600")));
    }
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

// A copy of the game that holds the lock and never lets go: a win waits
// (with the name asked first), gives up after its wait (the game's own in a
// stress run), and the file stays.
void FaultsTest::aLockHeldTooLongFailsTheWin()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    const int held = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(held >= 0 && flock(held, LOCK_EX) == 0);
    const int wait = Rounds(300, LeaderboardLock::DefaultWaitMilliseconds);
    int asked = 0;
    QElapsedTimer waited;
    waited.start();
    const double busyBefore = ThreadProcessorMilliseconds();
    bool recorded = true;
    QCOMPARE(FailureText([&] {
                 recorded = RecordWinningTime(
                     5, [&](const TextQuestion&) { return ++asked, std::string("N"); }, SleepingWait(wait));
             }),
             QString());
    const double busy = ThreadProcessorMilliseconds() - busyBefore;
    close(held);
    QVERIFY(!recorded);
    QCOMPARE(asked, 1);
    QVERIFY(waited.elapsed() >= wait);
    // The wait sleeps between its tries: it keeps no processor busy.
    QVERIFY2(busy < wait / 2.0, qPrintable(QStringLiteral("%1 ms of processor time in a wait of %2 ms").arg(busy).arg(wait)));
    QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultLeaderboardFile()));
}

// A copy waits for the lock while the copy that holds it puts a new file at
// the name: once it has the lock, it holds the new file, not the old one it
// opened first, so that a third copy that opens the new file is kept out.
void FaultsTest::theLockFollowsTheFileARewritePutInPlace()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    const FilePlace place("bomb.ini");
    std::optional<LeaderboardLock> first(std::in_place, place, SleepingWait(0));
    QVERIFY(first->Held());
    int waits = 0;
    const LeaderboardLock second(place, [&](const std::function<bool()>& tryAgain) {
        ++waits;
        WriteFileBytes("rewritten.ini", DefaultLeaderboardFile());
        const bool renamed = rename("rewritten.ini", "bomb.ini") == 0;
        first.reset();
        return renamed && tryAgain();
    });
    QCOMPARE(waits, 1);
    QVERIFY(second.Held());
    const int third = open("bomb.ini", O_RDWR | O_CLOEXEC);
    QVERIFY(third >= 0);
    const bool keptOut = flock(third, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(third);
    QVERIFY(keptOut);
}

// The folder cannot be locked, and the file is, against every other copy,
// including one that locks both: where the player may write into a folder
// without reading it (rights -wx), and on NFS, whose flock takes no folder
// and a file only when opened for writing. Where there is no file either,
// nothing can be locked: with an unreadable folder nothing is written; on
// NFS the file is made as it always is, never over one another copy made.
void FaultsTest::theFileIsLockedWhereTheFolderCannotBe_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("otherCopy");  // another copy holds the lock meanwhile
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString tooLong = QStringLiteral("another copy held the lock too long");
    for (const char* fault : {"unreadable-folder", "nfs-locks"}) {
        const bool nfs = qstrcmp(fault, "nfs-locks") == 0;
        QTest::addRow("%s, no other copy", fault) << QByteArray(fault) << true << false << 0 << QString();
        QTest::addRow("%s, another copy holds the lock", fault) << QByteArray(fault) << true << true << 1 << tooLong;
        QTest::addRow("%s, no file", fault)
            << QByteArray(fault) << false << false << (nfs ? 0 : 1)
            << (nfs ? QString()
                    : QStringLiteral("Unable to write to %1/bomb.ini: it cannot be kept from other copies of the game "
                                     "(Permission denied)"));
    }
}

void FaultsTest::theFileIsLockedWhereTheFolderCannotBe()
{
    QFETCH(QByteArray, fault);
    QFETCH(bool, file);
    QFETCH(bool, otherCopy);
    QFETCH(int, status);
    QFETCH(QString, message);
    InTemporaryDirectory directory;
    if (file)
        WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    std::optional<LeaderboardLock> other;
    if (otherCopy) {
        other.emplace(FilePlace("bomb.ini"), SleepingWait(0));
        QVERIFY(other->Held());
    }
    const auto [exit, error] = RunRecorder({"win", "5", "Player", "0", "300"}, fault.constData());
    if (message.contains(QLatin1String("%1")))
        message = message.arg(QString::fromStdString(directory.Path()));
    QCOMPARE(error, message);
    QCOMPARE(exit, status);
    CheckWhatTheWinLeft(status == 0, file);
    QCOMPARE(OtherFiles(directory.Path()), 0);
}

void FaultsTest::withoutLocksAnotherCopysWriteIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("start-up") << QByteArray("start");
    QTest::newRow("a win") << QByteArray("win");
}

// Where the file system has no locks at all, a temporary file beside the
// leaderboard may be another copy's write in flight: the game goes on
// without a lock, and tidies nothing away.
void FaultsTest::withoutLocksAnotherCopysWriteIsLeftAlone()
{
    QFETCH(QByteArray, command);
    InTemporaryDirectory directory;
    const bool win = command == "win";
    if (win)
        WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    WriteFileBytes("bomb.ini.pelmora-1-0.tmp", "another copy's");
    const auto [exit, error] = RunRecorder(win ? std::vector<std::string>{"win", "5", "Player", "0"}
                                               : std::vector<std::string>{"start"},
                                           "no-locks");
    QCOMPARE(error, QString());
    QCOMPARE(exit, 0);
    if (win)
        CheckWhatTheWinLeft(true, true);
    else
        QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultLeaderboardFile()));
    QCOMPARE(FileBytes("bomb.ini.pelmora-1-0.tmp"), std::string("another copy's"));
    QCOMPARE(OtherFiles(directory.Path()), 1);
}

// Without the Big5 converter no name can be stored: the game says the file
// cannot be written and why, and blames no character of the name.
void FaultsTest::noConverterIsNoFaultOfTheName()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    const auto [exit, error] = RunRecorder({"win", "5", "Player", "0"}, "no-converter");
    QCOMPARE(error, QStringLiteral("Unable to write to %1/bomb.ini: the name cannot be converted to Big5 (Invalid "
                                   "argument)")
                        .arg(QString::fromStdString(directory.Path())));
    QCOMPARE(exit, 1);
    QCOMPARE(B(FileBytes("bomb.ini")), B(DefaultLeaderboardFile()));
}

// Without the Big5 converter the board still shows what it can: ASCII
// bytes as they are, every other byte as U+FFFD.
void FaultsTest::withoutAConverterTheBoardShowsItsAsciiBytes()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", LeaderboardFile("Ann:10 \xB5\x4C:20 \x80x:30 D:40 E:50"));
    const auto [exit, output] = RunRecorder({"show"}, "no-converter");
    QCOMPARE(output, QStringLiteral("排行榜\n1.Ann   10秒\n2.\uFFFDL   20秒\n3.\uFFFDx   30秒\n4.D   40秒\n5.E   50秒"));
    QCOMPARE(exit, 0);
}

// In a shared sticky folder another user swaps the leaderboard for a link
// to one of the player's files between the game's look at it and its open:
// the game reads and writes nothing through that link.
void FaultsTest::aLinkSwappedInIsNotFollowed()
{
    if (geteuid() != 0)
        QSKIP("needs root, to give the folder and the link other owners");
    // Where the kernel's own protection is on, it refuses such a link before
    // the game could, and the test would show nothing of the game's.
    if (FileBytes("/proc/sys/fs/protected_symlinks") != "0\n")
        QSKIP("the kernel's fs.protected_symlinks is on (or unknown) here");
    InTemporaryDirectory directory;
    const std::string victim = LeaderboardFile("x:100 x:200 x:300 x:400 x:500");
    WriteFileBytes("settings.conf", victim);
    QVERIFY(mkdir("shared", 01777) == 0 && chmod("shared", 01777) == 0 && chown("shared", 2, 2) == 0);
    WriteFileBytes("shared/bomb.ini", DefaultLeaderboardFile());
    QVERIFY(symlink((directory.Path() + "/settings.conf").c_str(), "shared/swap.lnk") == 0);
    QVERIFY(lchown("shared/swap.lnk", 3, 3) == 0);
    QVERIFY(chdir("shared") == 0);
    const auto [exit, error] = RunRecorder({"show"}, "swap-link:swap.lnk");
    QVERIFY(chdir("..") == 0);
    QCOMPARE(error, QStringLiteral("Unable to read %1/shared/bomb.ini").arg(QString::fromStdString(directory.Path())));
    QCOMPARE(exit, 1);
    QCOMPARE(B(FileBytes("settings.conf")), B(victim));
}

// A pipe comes in the leaderboard's place between the game's look at it and
// its open: it is never read as a leaderboard.
void FaultsTest::aPipeSwappedInIsNeverRead()
{
    InTemporaryDirectory directory;
    WriteFileBytes("bomb.ini", DefaultLeaderboardFile());
    QVERIFY(mkfifo("pipe", 0644) == 0);
    const auto [exit, error] = RunRecorder({"show"}, "swap-link:pipe");
    QCOMPARE(error, QStringLiteral("Unable to read %1/bomb.ini").arg(QString::fromStdString(directory.Path())));
    QCOMPARE(exit, 1);
}

QTEST_APPLESS_MAIN(FaultsTest)
#include "tst_faults.moc"

// Faults while the leaderboard is written: a recording process killed at
// random moments, hundreds of times, and two processes recording at once.
// Every bomb.ini they leave, and every one read meanwhile, is a whole
// leaderboard in the layout the program writes.
#include "LeaderboardFiles.h"
#include "common/Failure.h"
#include "leaderboard/ProfileFile.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include <random>

namespace {

pid_t StartRecorder(long count)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string argument = std::to_string(count);
        execl(PELMORA_RECORDER, PELMORA_RECORDER, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int Finish(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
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
        try {
            const int time = StrToInt(entry.time);
            if (time < previous) {
                why = QStringLiteral("times out of order");
                return false;
            }
            previous = time;
        } catch (const Failure& failure) {
            why = QString::fromUtf8(failure.what());
            return false;
        }
        pairs += entry.name + ":" + entry.time + " ";
    }
    if (bytes != LeaderboardFile(pairs)) {
        why = QStringLiteral("not in the program's layout: %1").arg(QString::fromLatin1(bytes.c_str()));
        return false;
    }
    return true;
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void killedWhileRecording();
    void twoCopiesRecordingAtOnce();
};

void FaultsTest::killedWhileRecording()
{
    InTemporaryDirectory directory;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
    const int kills = 300;
    qInfo("seed %u", seed);
    EnsureLeaderboardFile();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t recorder = StartRecorder(0);
        usleep(static_cast<useconds_t>(2000 + delay(random)));
        ::kill(recorder, SIGKILL);
        Finish(recorder);
        QString why;
        QVERIFY2(WholeLeaderboard(FileBytes("bomb.ini"), why),
                 qPrintable(QStringLiteral("after kill %1 (seed %2): %3").arg(kill).arg(seed).arg(why)));
    }
    const int leftovers = OtherFiles(directory.Path());
    qInfo("%d kills survived; the last leaderboard's best time %s s; %d temporary files left by killed writes",
          kills, ReadLeaderboard(ProfileFile(LeaderboardFilePath()))[0].time.c_str(), leftovers);
}

void FaultsTest::twoCopiesRecordingAtOnce()
{
    InTemporaryDirectory directory;
    EnsureLeaderboardFile();
    const pid_t first = StartRecorder(400);
    const pid_t second = StartRecorder(400);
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
    qInfo("800 recordings by two processes, %d whole leaderboards read meanwhile", reads);
}

QTEST_APPLESS_MAIN(FaultsTest)
#include "tst_faults.moc"

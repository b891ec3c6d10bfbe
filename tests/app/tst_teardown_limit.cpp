// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a program that does not finish is cut short: a child process
// that sets the limit and then never returns ends with the status given, and
// says why. One that ends in time ends as it would have, with its own status.
#include "app/startup/TeardownLimit.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

class TeardownLimitTest : public QObject {
    Q_OBJECT

private slots:
    void endsAProgramThatDoesNotFinish_data();
    void endsAProgramThatDoesNotFinish();
    void leavesAProgramThatEndsInTime();
};

void TeardownLimitTest::endsAProgramThatDoesNotFinish_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("the player quit") << 0;
    QTest::newRow("another status") << 3;
}

void TeardownLimitTest::endsAProgramThatDoesNotFinish()
{
    QFETCH(int, status);
    int said[2];
    QVERIFY(pipe(said) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        dup2(said[1], STDERR_FILENO);
        LimitTeardown(status, std::chrono::milliseconds(50));
        for (;;)
            pause();  // a teardown that never ends
    }
    close(said[1]);
    std::string words;
    char buffer[256];
    for (ssize_t got; (got = read(said[0], buffer, sizeof buffer)) > 0;)
        words.append(buffer, static_cast<size_t>(got));
    close(said[0]);
    int how = 0;
    QCOMPARE(waitpid(child, &how, 0), child);
    QVERIFY2(WIFEXITED(how), "the process did not exit");
    QCOMPARE(WEXITSTATUS(how), status);
    QVERIFY2(words.find("took longer than 50 ms") != std::string::npos, words.c_str());
}

void TeardownLimitTest::leavesAProgramThatEndsInTime()
{
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        LimitTeardown(9, std::chrono::minutes(1));
        usleep(200'000);  // an end that takes a moment, well inside the limit
        _exit(5);
    }
    int how = 0;
    QCOMPARE(waitpid(child, &how, 0), child);
    QVERIFY2(WIFEXITED(how), "the process did not exit");
    QCOMPARE(WEXITSTATUS(how), 5);
}

QTEST_APPLESS_MAIN(TeardownLimitTest)
#include "tst_teardown_limit.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// How long the Leaderboard command, a win's file work and a win up to its
// box (the name box, or the error box) take with the largest and oddest
// leaderboard files the game accepts, and with one it refuses. Runs on Qt's
// offscreen platform; prints the median of ROUNDS runs of each in
// milliseconds, and judges nothing.
#include "leaderboard/Leaderboard.h"
#include "app/Guarded.h"
#include "app/window/TForm1.h"
#include "leaderboard/ProfileFile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Entries(const std::string& name)
{
    std::string text;
    for (int rank = 1; rank <= 5; ++rank)
        text += "[n" + std::to_string(rank) + "]\r\na=" + name + "\r\nb=" + std::to_string(rank * 10) + "\r\n";
    return text;
}

struct Case {
    const char* what;
    std::string bytes;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds that `work` takes, `rounds` times over.
template <typename Work>
double Time(int rounds, const std::string& bytes, Work work)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        std::ofstream("bomb.ini", std::ios::binary | std::ios::trunc) << bytes;
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = std::getenv("ROUNDS") ? std::atoi(std::getenv("ROUNDS")) : 11;
    QTemporaryDir directory;
    QDir::setCurrent(directory.path());

    std::string comments;
    while (comments.size() + 200 < LargestProfileFile)
        comments += "; a comment line to fill the file up to its largest\r\n";
    const std::string longName((LargestProfileFile - 200) / 5, 'W');
    const std::vector<Case> cases = {
        {"the default file", Entries("\xB5\x4C")},
        {"names of 255 characters", Entries(std::string(255, 'W'))},
        {"1 MiB of comments", comments + Entries("A")},
        {"1 MiB: five names of 200 kB", Entries(longName)},
        {"1 MiB: a time of 1,000,000 letters",
         "[n1]\r\na=A\r\nb=" + std::string(LargestProfileFile - 200, 'x') + Entries("A").substr(15)},
        {"just over 1 MiB (refused)", std::string(LargestProfileFile + 1, ';') + Entries("A")},
    };

    TForm1 form;
    // Closes each box as soon as it shows: the time is the command's, up to
    // a box laid out and on the screen, and closed.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->done(0);
    });
    closer.start(0);

    std::printf("%-36s %12s %12s %12s   (median of %d, ms)\n", "bomb.ini", "Leaderboard", "win's file",
                "win to box", rounds);
    for (const Case& one : cases) {
        const double shown = Time(rounds, one.bytes, [&] { form.W1->trigger(); });
        const double won = Time(rounds, one.bytes, [] {
            try {
                RecordWinningTime(15, [](const TextQuestion&) { return std::string("N"); });
            } catch (const std::exception&) {
                // A refused file: the time to refuse it is what counts.
            }
        });
        // The rules hand a win to the window; it asks the name, or shows why
        // it cannot.
        const double boxed = Time(rounds, one.bytes, [&] { Guarded([&] { form.RecordWin(15); }); });
        std::printf("%-36s %12.2f %12.2f %12.2f\n", one.what, shown, won, boxed);
    }
    return 0;
}

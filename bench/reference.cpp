// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up: a bare Qt window with the same menu
// bar and 100 plain cells, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    QMenu* program = window.menuBar()->addMenu(QStringLiteral("程式(&F)"));
    program->addAction(QStringLiteral("關於(&I)"));
    program->addAction(QStringLiteral("結束(&E)"));
    window.menuBar()->addAction(QStringLiteral("新遊戲(&N)"));
    window.menuBar()->addAction(QStringLiteral("排行榜(&W)"));
    auto* grid = new QWidget;
    for (int i = 0; i < 100; ++i) {
        auto* cell = new QWidget(grid);
        cell->setGeometry(i / 10 * 20, i % 10 * 20, 20, 20);
    }
    window.setCentralWidget(grid);
    window.resize(200, 200 + window.menuBar()->sizeHint().height());
    window.show();
    return QApplication::exec();
}

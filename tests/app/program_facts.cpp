// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the real program need to know of it, from its own code:
//   program_facts cell-size    a cell's side in pixels
//   program_facts board-side   the cells in a row
//   program_facts boards SEED COUNT
//                              the mines of the first COUNT boards that New
//                              Game lays with the generator seeded so, one
//                              board a line, cell indexes separated by commas
//   program_facts around SEED  how many mines lie next to each cell of the
//                              first board New Game lays with the generator
//                              seeded so, by the game's own count: the cells
//                              in index order, separated by commas
//   program_facts window WIDTH CAPTION
//                              shows an empty window WIDTH pixels wide, set
//                              up as the game's (its fonts, its icon), with
//                              CAPTION as its title, until it is closed
//   program_facts touch        the desktop's press-and-hold interval in ms
//                              and its drag distance in pixels, as Qt has
//                              them on the display the tests run on
//   program_facts qt-version   the version of Qt the program runs on
#include "ScriptedView.h"
#include "app/startup/Application.h"
#include "app/startup/WindowIcon.h"
#include "app/window/TForm1.h"
#include "game/Game.h"
#include "game/RandomGenerator.h"

#include <QApplication>
#include <QStyleHints>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "cell-size") == 0) {
        std::printf("%d\n", TForm1::CellSize);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "qt-version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "board-side") == 0) {
        std::printf("%d\n", BoardSide);
        return 0;
    }
    if ((argc == 4 && std::strcmp(argv[1], "boards") == 0) || (argc == 3 && std::strcmp(argv[1], "around") == 0)) {
        const bool around = argc == 3;
        RandomGenerator random;
        random.Seed(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        for (int board = 0, count = around ? 1 : std::atoi(argv[3]); board < count; ++board) {
            Game game;
            ScriptedView view(game);
            NewGame(game, view, [&] { return random.Next(); });
            const char* separator = "";
            for (int index = 0; index < CellCount; ++index) {
                if (around)
                    std::printf("%s%d", index == 0 ? "" : ",", NeighbourMines(game, index));
                else if (game.Mines[index] == 1)
                    std::printf("%s%d", std::exchange(separator, ","), index);
            }
            std::printf("\n");
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "window") == 0) {
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        SetUpApplication();  // the game's fonts
        QWidget window;
        window.setWindowTitle(QString::fromUtf8(argv[3]));
        window.setWindowIcon(ApplicationIcon());
        window.resize(std::atoi(argv[2]), 100);
        window.show();
        return application.exec();
    }
    if (argc == 2 && std::strcmp(argv[1], "touch") == 0) {
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        const QStyleHints* hints = QGuiApplication::styleHints();
        std::printf("%d %d\n", hints->mousePressAndHoldInterval(), hints->startDragDistance());
        return 0;
    }
    std::fputs("usage: program_facts cell-size | board-side | boards SEED COUNT | around SEED | window WIDTH CAPTION | touch | qt-version\n",
               stderr);
    return 2;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Game.h"
#include "game/GameView.h"
#include "game/RandomGenerator.h"

#include <QMainWindow>

#include <array>

class CellPanel;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;

// The main window: the menu, the game clock and the grid of 100 cells. Its
// handlers wire the window's events to the game's rules; the window draws what
// the rules leave in the board state.
class TForm1 : public QMainWindow, public GameView {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // A cell's side in pixels; the grid is BoardSide cells each way.
    static constexpr int CellSize = 20;

    QMenuBar* MainMenu1;
    QAction* N1;  // New Game
    QMenu* N2;    // the program submenu
    QAction* N3;  // Exit
    QAction* I1;  // About
    QTimer* tt1;  // the game clock
    QAction* W1;  // Leaderboard
    std::array<CellPanel*, CellCount> Cells{};

    Game Board;
    RandomGenerator Random;

    void FormCreate(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void N3Click(QObject* Sender);
    void N1Click(QObject* Sender);
    void I1Click(QObject* Sender);
    void tt1Timer(QObject* Sender);
    void W1Click(QObject* Sender);
    void CellClick(QObject* Sender);
    void CellMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // Shows the window for the first time, centred on the screen, the
    // keyboard's focus on the top left cell.
    void ShowCentred();
    // Gives a cell the keyboard's focus.
    void FocusCell(int index);

    // The window side of the rules.
    void ShowMessage(const std::string& text) override;
    void StartClock() override;
    void StopClock() override;
    void SetCaption(const std::string& caption) override;
    void CellChanged(int index) override;
    void RecordWin(int seconds) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Bind(QAction* item, void (TForm1::*handler)(QObject*));
    // The focus ring shows once a key is pressed in the window, as GTK and
    // browsers do, and hides again at a click on a cell.
    void ShowFocusRing(bool shown);
    QWidget* grid_;
};

// The one main window, from its construction to the end of the run.
extern TForm1* Form1;

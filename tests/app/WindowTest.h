// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LeaderboardFiles.h"
#include "app/window/TForm1.h"

#include <QObject>

#include <initializer_list>
#include <memory>

// The fixture of the window tests: the application set up as start-up sets
// it up, and before each test function a new main
// window, created as start-up creates it, in a temporary current directory
// (so bomb.ini is made there); after it, both are gone. A test class derives
// from it and reaches the window as form_.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    // Whether the window is shown (and exposed) before each test function.
    explicit WindowTest(bool shown) : shown_(shown) {}

    std::unique_ptr<TForm1> form_;

    // Starts a game (New Game) and lays its mines where the test says.
    void LayMines(std::initializer_list<int> mines);

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    bool shown_;
    std::unique_ptr<InTemporaryDirectory> directory_;
};

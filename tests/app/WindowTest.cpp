// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTest.h"

#include "app/startup/Application.h"

#include <QTest>

// Sets up the application once, then gives each test function a fresh directory and window.
void WindowTest::initTestCase()
{
    SetUpApplication();
}

void WindowTest::init()
{
    directory_ = std::make_unique<InTemporaryDirectory>();
    form_ = std::make_unique<TForm1>();
    form_->FormCreate(form_.get());
    if (shown_) {
        form_->ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
}

void WindowTest::cleanup()
{
    // The reverse of init(): the window goes while its directory still exists.
    form_.reset();
    directory_.reset();
}

void WindowTest::LayMines(std::initializer_list<int> mines)
{
    form_->N1Click(nullptr);
    // New Game has laid mines of its own, so they are wiped first.
    form_->Board.Mines.fill(0);
    for (int mine : mines)
        form_->Board.Mines[mine] = 1;
    form_->Board.MineCount = static_cast<int>(mines.size());
}

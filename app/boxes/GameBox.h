// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoxOpen.h"
#include "BoxOwner.h"
#include "FocusKeeper.h"
#include "FocusToBox.h"
#include "HeldKeys.h"
#include "app/WindowGeometry.h"

#include <QShowEvent>

// Every box of the game's is one of these: a box of Qt's (a QDialog or a
// QMessageBox) that belongs to the game's window (BoxOwner), counts as open
// while it runs (BoxOpen), takes the keyboard back when that window is
// activated (FocusToBox) and gives the focus back when it closes
// (FocusKeeper). It shows once the keys held down are let go (see HeldKeys),
// and closes only once they are: a box that follows (the name box after the
// win) then shows at once, with no turn of the event loop between the two in
// which the window manager would hand the window beneath the focus, and a
// screen reader would read that window between the boxes. Shown at the size
// its contents take, it fits itself to the screen (FitOnScreen, where a box
// has something to fit), is widened for its title and is centred on its
// screen.
template <typename Box>
class GameBox : public Box {
public:
    using Box::Box;

    int exec() override
    {
        const BoxOpen open;
        const FocusKeeper focus;
        if (QWidget* owner = BoxOwner())
            Box::setParent(owner, Box::windowFlags());  // still a window of its own, now the owner's
        const FocusToBox keys(this);
        HeldKeys::WaitUntilReleased();
        return Box::exec();
    }

    void done(int result) override
    {
        HeldKeys::WaitUntilReleased();
        Box::done(result);
    }

protected:
    virtual void FitOnScreen() {}

    void showEvent(QShowEvent* event) override
    {
        Box::showEvent(event);  // sets the box's size for its contents
        FitOnScreen();
        WidenForTitle(this);
        CentreOnScreen(this);
    }
};

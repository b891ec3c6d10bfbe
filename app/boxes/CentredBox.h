// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HeldKeys.h"
#include "app/window/WindowGeometry.h"

#include <QShowEvent>

// A box of Qt's (a QDialog or a QMessageBox) that shows once the keys held
// down are let go (see HeldKeys) and, shown at the size its contents take,
// fits itself to the screen (FitOnScreen, where a box has something to fit),
// is widened for its title and is centred on its screen.
template <typename Box>
class CentredBox : public Box {
public:
    using Box::Box;

    int exec() override
    {
        HeldKeys::WaitUntilReleased();
        return Box::exec();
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

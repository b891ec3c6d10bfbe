// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoxOpen.h"
#include "BoxOwner.h"
#include "ClosingBoxes.h"
#include "FocusToBox.h"
#include "HeldKeys.h"
#include "app/WindowGeometry.h"

#include <QEventLoop>
#include <QPointer>
#include <QShowEvent>

// Every box of the game's is one of these: a box of Qt's (a QDialog or a
// QMessageBox) that belongs to the game's window (BoxOwner), counts as open
// while it runs (BoxOpen) and takes the keyboard back when that window is
// activated (FocusToBox). It shows once the keys held down are let go (see
// HeldKeys), and closes only once they are. Made with MakeBox, it leaves the
// screen once the event loop next runs after it has closed, and gives the
// focus back then (ClosingBoxes): a box that follows (the name box after the
// win) shows before it goes, so that the window manager never hands the
// window beneath the focus between the two, and a screen reader does not
// read that window between the boxes. Shown at the size its contents take,
// it fits itself to the screen (FitOnScreen, where a box has something to
// fit), is widened for its title and is centred on its screen.
template <typename Box>
class GameBox : public Box {
public:
    using Box::Box;

    // Shows the box, modal, and returns once it has closed, the box still on
    // the screen.
    int exec() override
    {
        const BoxOpen open;
        focusAfter_ = FocusAfterBoxes();
        if (QWidget* owner = BoxOwner())
            Box::setParent(owner, Box::windowFlags());  // still a window of its own, now the owner's
        const FocusToBox keys(this);
        HeldKeys::WaitUntilReleased();
        Box::setAttribute(Qt::WA_ShowModal, true);
        Box::setResult(0);
        Box::show();
        QEventLoop loop;
        loop_ = &loop;
        const CloseEndsRun closes(this, [&loop] { loop.exit(); });
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
        // Closed by a key pressed (Qt's message box closes as a button is
        // pressed, before done): the box stays until the key is let go, and
        // a box that follows shows at once then.
        HeldKeys::WaitUntilReleased();
        return Box::result();
    }

    void done(int result) override
    {
        HeldKeys::WaitUntilReleased();
        Box::done(result);
    }

    // Hidden while it runs, as a box closes (done, or Qt's message box's
    // buttons), the box returns from exec and stays on the screen until it
    // goes (ClosingBoxes).
    void setVisible(bool visible) override
    {
        if (!visible && loop_) {
            loop_->exit();
            return;
        }
        Box::setVisible(visible);
    }

    // Where the focus goes once the box has closed.
    QPointer<QWidget> FocusAfter() const { return focusAfter_; }

protected:
    virtual void FitOnScreen() {}

    void showEvent(QShowEvent* event) override
    {
        Box::showEvent(event);  // sets the box's size for its contents
        FitOnScreen();
        WidenForTitle(this);
        CentreOnScreen(this);
    }

private:
    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> focusAfter_;
};

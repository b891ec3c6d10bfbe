// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

// A box of the game's leaves the screen once the event loop next runs after
// it has closed, not as it closes: a box that follows at once (the name box
// after the win) is on the screen by then, so that the window beneath never
// has the keyboard between the two, and a screen reader does not read that
// window between them. As the last of them goes, the focus goes back to
// where it was before the first (a cell, for a keyboard player).

// Where the focus goes back to once the box that opens now, and those that
// follow it at once, have closed: the widget with the focus, or, where that
// lies in a box that has closed and not yet gone, where that box gives it.
QPointer<QWidget> FocusAfterBoxes();

// Takes a box that has closed: it goes (is deleted) once the event loop next
// runs, and the focus goes to `focus` then, unless another box is open.
void CloseLater(QWidget* box, QPointer<QWidget> focus);

// Whether the box has closed and waits to go.
bool IsClosing(const QWidget* box);

// While a box runs: a close of its window (Qt's boxes close theirs as a
// button is pressed, a window manager as its close button is) ends the run,
// as `closed` does, and leaves the window on the screen, to go later.
class CloseEndsRun : public QObject {
public:
    CloseEndsRun(QWidget* box, std::function<void()> closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> closed_;
};

// Owns a box of the game's (a GameBox); as it ends, it hands the box to
// CloseLater with the focus the box gives back.
template <typename Box>
struct CloseBoxLater {
    void operator()(Box* box) const { CloseLater(box, box->FocusAfter()); }
};

template <typename Box>
using BoxPtr = std::unique_ptr<Box, CloseBoxLater<Box>>;

template <typename Box, typename... Args>
BoxPtr<Box> MakeBox(Args&&... args)
{
    return BoxPtr<Box>(new Box(std::forward<Args>(args)...));
}

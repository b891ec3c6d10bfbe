// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClosingBoxes.h"

#include "BoxOpen.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Closing {
    QPointer<QWidget> box;
    QPointer<QWidget> focus;
};

std::vector<Closing>& ClosingNow()
{
    static std::vector<Closing> boxes;
    return boxes;
}

}  // namespace

QPointer<QWidget> FocusAfterBoxes()
{
    QWidget* focus = QApplication::focusWidget();
    for (const Closing& closing : ClosingNow()) {
        if (focus && closing.box && closing.box->isAncestorOf(focus))
            return closing.focus;
    }
    return focus;
}

namespace {

// How long a box that has closed waits at most for the box that follows it
// to show.
constexpr int WaitForNextMilliseconds = 1000;

// A box opened since the closed one, not yet on the screen: a window
// manager or compositor shows it once the program has drawn it, a turn or
// two of the event loop later.
QWindow* NextBoxComing(const QWidget* closed)
{
    QWidget* next = QApplication::activeModalWidget();
    if (!next || next == closed || IsClosing(next) || !next->windowHandle() || next->windowHandle()->isExposed())
        return nullptr;
    return next->windowHandle();
}

// Calls `then` once, as the window is exposed or the wait is over.
class OnExposed : public QObject {
public:
    OnExposed(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(WaitForNextMilliseconds, this, [this] { Fire(); });
    }

    ~OnExposed() override
    {
        if (then_)  // the window went first
            QTimer::singleShot(0, qApp, std::move(then_));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] { Fire(); });  // once the window has drawn what it shows
        return false;
    }

private:
    void Fire()
    {
        if (!then_)
            return;
        QTimer::singleShot(0, qApp, std::exchange(then_, {}));
        deleteLater();
    }

    std::function<void()> then_;
};

void GoOnceNextShows(QPointer<QWidget> box, QPointer<QWidget> focus, bool waited)
{
    if (QWindow* next = waited ? nullptr : NextBoxComing(box)) {
        new OnExposed(next, [box, focus] { GoOnceNextShows(box, focus, true); });
        return;
    }
    auto& boxes = ClosingNow();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [&](const Closing& closing) { return closing.box == box; }),
                boxes.end());
    delete box.data();
    if (!BoxOpen::Any() && focus && focus->isVisible()) {
        focus->activateWindow();
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace

void CloseLater(QWidget* box, QPointer<QWidget> focus)
{
    ClosingNow().push_back({box, focus});
    QTimer::singleShot(0, qApp, [box = QPointer<QWidget>(box), focus] { GoOnceNextShows(box, focus, false); });
}

CloseEndsRun::CloseEndsRun(QWidget* box, std::function<void()> closed) : QObject(box), closed_(std::move(closed))
{
    if (QWindow* window = box->windowHandle())
        window->installEventFilter(this);
}

bool CloseEndsRun::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return false;
    closed_();
    return true;
}

bool IsClosing(const QWidget* box)
{
    const auto& boxes = ClosingNow();
    return std::any_of(boxes.begin(), boxes.end(), [box](const Closing& closing) { return closing.box == box; });
}

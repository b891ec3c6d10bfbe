// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <set>

class QEventLoop;

// The keys held down on the keyboard, as the application's events tell, so
// that a box a key press brings up shows once that key is let go. A screen
// reader cuts its speech short at every key press it learns of, and it can
// learn of the press late (while it waits on a busy program, say): after it
// has read the box that the press brought up, whose words are then lost.
// The press reaches the screen reader when it reaches the program; the
// release comes later.
//
// While a box waits, the program takes no other input, and the repeats of a
// key held since a box was asked for are dropped (a held Return answers no
// box). Keys sent without a keyboard's scan code, as tests send them, are
// not counted. One filter of the application's events, installed after the
// others so that it sees every key before they can take one.
class HeldKeys : public QObject {
public:
    explicit HeldKeys(QObject* parent);
    ~HeldKeys() override;

    // Returns once no key is held down, or after a second at most (a release
    // can go to another program's window and never come).
    static void WaitUntilReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static HeldKeys* instance_;
    std::set<quint32> held_;   // the scan codes of the keys held down
    std::set<quint32> stale_;  // those held since a box was asked for
    QEventLoop* waiting_ = nullptr;
};

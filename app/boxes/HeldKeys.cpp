// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeldKeys.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

// Tracks pressed keys by scan code in an application-wide event filter and lets a caller wait in a
// nested event loop until none is held. The filter updates held_ and ends the loop through
// waiting_. The static WaitUntilReleased() reaches both through instance_, and returns at once
// when there is no filter.
HeldKeys* HeldKeys::instance_ = nullptr;

HeldKeys::HeldKeys(QObject* parent) : QObject(parent)
{
    QApplication::instance()->installEventFilter(this);
    instance_ = this;
}

HeldKeys::~HeldKeys()
{
    if (instance_ == this)
        instance_ = nullptr;
}

void HeldKeys::WaitUntilReleased()
{
    HeldKeys* keys = instance_;
    // With waiting_ set, a wait is already running further up the stack; a nested call returns
    // rather than replace its loop pointer.
    if (!keys || keys->held_.empty() || keys->waiting_)
        return;
    // The copy outlives the wait: after a timeout, repeats of these keys are still dropped until a
    // release, a new press or the application's deactivation clears them.
    keys->stale_ = keys->held_;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    keys->waiting_ = &loop;
    loop.exec();
    keys->waiting_ = nullptr;
}

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool HeldKeys::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationStateChange && QApplication::applicationState() != Qt::ApplicationActive) {
        // Keys let go in another program's window are never heard of.
        held_.clear();
        stale_.clear();
    } else if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const quint32 code = key->nativeScanCode();
        // A repeat can arrive as a flagged release and press; counting that release would empty
        // held_ with the key still down.
        if (code != 0 && !key->isAutoRepeat()) {
            if (type == QEvent::KeyPress) {
                held_.insert(code);
                stale_.erase(code);  // pressed anew: let go unheard in between
            } else {
                held_.erase(code);
                stale_.erase(code);
            }
        }
        if (type == QEvent::KeyPress && key->isAutoRepeat() && stale_.count(code) != 0)
            return true;
        if (waiting_ && held_.empty())
            waiting_->quit();
    }
    return waiting_ && IsInput(type);
}

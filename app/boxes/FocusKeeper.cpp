// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusKeeper.h"

#include <QApplication>

// Remembers the focused widget and, if it still exists and is visible, activates its window before
// refocusing.
FocusKeeper::FocusKeeper() : focus_(QApplication::focusWidget()) {}

FocusKeeper::~FocusKeeper()
{
    if (focus_ && focus_->isVisible()) {
        focus_->activateWindow();
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

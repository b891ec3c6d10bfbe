// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Alt let go after Alt+N (or another Alt shortcut) is no Alt pressed alone:
// this filter of the application's events keeps that release from the menu
// bar, which would take the focus for it when the keys come apart slowly (as
// a screen reader passes them on). A shortcut's letter never reaches the
// menu bar, so it cannot tell by itself.
class AltAfterShortcut : public QObject {
public:
    explicit AltAfterShortcut(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shortcutSinceAlt_ = false;  // a shortcut came while Alt was down
};

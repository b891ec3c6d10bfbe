// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Places a window in the middle of its screen (at the top left when it is
// larger than the screen).
void CentreOnScreen(QWidget* window);

// How wide a window must be for a window manager's title bar to show its
// title whole: the title in the window's font (14 pixels at the least, and
// room for a bold one), with room for three buttons on either side of it.
int TitleBarWidth(const QWidget* window, const QString& title);

// Widens a window that is narrower than its title needs (as far as its
// screen allows); its contents stay where they are.
void WidenForTitle(QWidget* window);

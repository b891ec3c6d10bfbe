// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

class QWidget;

// The application's icon, in every size the desktop's icon is installed in
// (the program's resources, :/icons). A picture is read only when asked for
// and not kept: a window icon is sent to the window system once.
QIcon ApplicationIcon();

// Gives the application its icon once `window` has drawn its first frame, so
// that reading and sending the pictures does not hold up the window's first
// showing; the installed theme icon serves the desktop's menus and docks
// meanwhile.
void SetIconAfterFirstFrame(QWidget* window);

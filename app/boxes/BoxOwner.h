// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The window the game's boxes belong to. Each box is made a child of it as it
// opens, so that the desktop knows the box for the window's own: it keeps the
// box above the window whatever is done to the window meanwhile, and gives it
// the window's name and icon. On Wayland, where a program cannot place its
// windows, that tie alone keeps a box from falling behind the window. A box
// opened while there is no such window (before the main window is made, or
// after it is gone) stands alone.
void SetBoxOwner(QWidget* window);
QWidget* BoxOwner();

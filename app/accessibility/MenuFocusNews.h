// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;
class QMenuBar;

// A menu opened from the keyboard gives the focus back, as it closes, to the
// widget that had it (a cell), and a screen reader reads that widget; an
// item that opens a box (About) does so only after that, so the cell was
// heard between the menu and the box. While the menu closes, the news of
// the focus given back is held until its item has done what it does: then it
// is told if no box opened, and dropped if one did (the box gives the focus
// back, and that is told, as it closes).
void HoldFocusNewsAsMenuCloses(QMenu* menu);

// An item of the menu bar that opens no menu (New Game, the Leaderboard),
// chosen with its shortcut, is first highlighted, and Qt tells that as the
// focus on the item, though the keyboard never goes there; then the item
// acts. The leaderboard's box opened after that news, and a screen reader
// that took the news late (Orca puts a window's activation first) read the
// item and then the box again. That news is held until the item has acted,
// and dropped unless the menu bar has the focus by then.
void HoldFocusNewsAsMenuBarItemActs(QMenuBar* bar);

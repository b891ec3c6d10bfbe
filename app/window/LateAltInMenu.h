// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;

// While a screen reader listens to the keys, Qt's accessibility bridge holds
// each key press until the screen reader has seen it, and then posts it
// again. Alt+F's shortcut does not wait for that, so the menu it opens gets
// the Alt of Alt+F after it has opened, and a menu closes on Alt: a player
// with a screen reader saw the menu open and close at once. The menu ignores
// that one press: a key press Qt posts (not one that came from the desktop)
// that is Alt, and the first key the menu gets after it opened with Alt down.
// A player's own Alt, which closes the menu, comes after Alt+F has been let
// go, so after other keys.
void IgnoreLateAltInMenu(QMenu* menu);

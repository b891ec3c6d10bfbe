// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// Gives what is left of the program's end (Qt's teardown, once the window
// has closed and every win is written) `limit` to finish, and past that ends
// the process at once with `status`, saying so on standard error. Qt 6.4's
// Wayland client may never finish: as it disconnects, its event thread waits
// in wl_display_read_events for a read that the main thread prepared and
// never made, and the display's destructor waits for that thread.
void LimitTeardown(int status, std::chrono::milliseconds limit);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/boxes/StandardBoxes.h"

#include <QString>

#include <exception>

// The program's one exception boundary. Runs an event handler so that no
// failure escapes into Qt's event loop: what escapes is shown in the standard
// error box, and the loop goes on.
template <typename Handler>
void Guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowErrorBox(QString::fromUtf8(failure.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown failure"));
    }
}

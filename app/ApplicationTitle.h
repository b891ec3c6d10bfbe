// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application's title: the window's caption before a game, and the
// caption of every message box and error box.
inline const QString ApplicationTitle = QStringLiteral("Pelmora");

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The modal message box: captioned with the application's title, no icon, one
// button "OK" that Enter and Esc press too, centred on the screen.
void ShowMessageBox(const QString& text);

// The text of the standard error box: the message, with a full stop added when
// it is not empty and its last character sorts above ".".
QString ErrorBoxText(const QString& message);

// The standard error box: the error icon and one button.
void ShowErrorBox(const QString& message);

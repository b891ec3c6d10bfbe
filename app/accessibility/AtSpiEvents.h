// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

// A change of a widget's accessible description as a screen reader must get
// it to speak it. Qt 6.4 reports such a change to AT-SPI with the changed
// object where the new text belongs, and Orca speaks nothing of it; these
// report the change as AT-SPI defines it, with the new text, through Qt's own
// connection to the accessibility bus. They do nothing while no assistive
// technology listens.

// The widget's description is now `description`.
void SendDescriptionChanged(QObject* widget, const QString& description);

// Has a screen reader speak a text about the widget that has the focus, as a
// change of its description that is not kept (asked again, the widget
// describes itself as before): the AT-SPI of Debian 12 has no announcement.
void Announce(QObject* widget, const QString& text);

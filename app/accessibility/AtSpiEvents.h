// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;

// What a screen reader must hear of the cells, sent to AT-SPI. From Qt 6.8
// on these are Qt's own events (a description change, an announcement);
// Qt 6.4 reports a change of a description with the changed object where
// the new text belongs, and Orca speaks nothing of it, so there they are
// made as AT-SPI defines them and sent through Qt's own connection to the
// accessibility bus. They do nothing while no assistive technology listens.

// The widget's description is now `description`.
void SendDescriptionChanged(QObject* widget, const QString& description);

// Has a screen reader speak a text about the widget that has the focus: an
// announcement from Qt 6.8 on; before, a change of its description that is
// not kept (asked again, the widget describes itself as before).
void Announce(QObject* widget, const QString& text);

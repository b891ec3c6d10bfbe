// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoxAnswerer.h"

#include <functional>

class QWidget;

// Runs `opens`, which opens modal boxes, with a BoxAnswerer dealing with each
// as it comes up. Gives the message boxes seen, in order.
QList<SeenBox> RunWithBoxes(const std::function<void()>& opens, const std::function<void(TextInputBox*)>& answer = {},
                            Qt::Key key = Qt::Key_Return);

// Runs the event loop until the boxes that have closed have left the screen,
// and the focus is back where it was before them, as they do once the event
// loop runs.
void LetClosedBoxesGo();

// The one message box that `opens` shows; the test fails when none comes up.
SeenBox CloseNextBox(const std::function<void()>& opens, Qt::Key key = Qt::Key_Return);

// Types text into a field as an input method commits it (Chinese included).
void TypeCommitted(QWidget* field, const QString& text);

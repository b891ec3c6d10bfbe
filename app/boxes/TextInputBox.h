// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameBox.h"
#include "common/TextQuestion.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The modal text-input box: a prompt above a one-line field that starts with
// the initial text selected, "OK" (Enter) and "Cancel" (Esc). An answer that
// the question finds a problem with is not taken: the box says what is wrong
// and keeps the text for the player to correct.
class TextInputBox : public GameBox<QDialog> {
    Q_OBJECT

public:
    explicit TextInputBox(TextQuestion question);

    // Shows the box and waits: "OK" gives the field's text, also an empty one;
    // "Cancel" and closing the box give the initial text.
    static std::string Ask(const TextQuestion& question);

    QLineEdit* Field() const { return field_; }
    QLabel* Problem() const { return problem_; }

    void accept() override;

private:
    TextQuestion question_;
    QLineEdit* field_;
    QLabel* problem_;
};

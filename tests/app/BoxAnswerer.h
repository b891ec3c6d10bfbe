// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class TextInputBox;

// What a modal message box showed before the test closed it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    QRect frame;   // where the box stood, frame included
    QRect screen;  // the screen's available area
    bool textFits = false;  // the text's label shows every line whole
    // How many of the box's texts to a screen reader (its own name and
    // description, and those of every accessible part inside it) hold its
    // text: once, or a screen reader reads it twice.
    int textReadings = 0;
};

// Answers every modal box that comes up while it lives: a message box is
// closed with `key` (and recorded when `record` is set); a name box is handed
// to `answerName`, which types and closes it, or leaves it open to be handed
// over again. Counts what it answered.
class BoxAnswerer : public QObject {
    Q_OBJECT

public:
    explicit BoxAnswerer(std::function<void(TextInputBox*)> answerName = {}, Qt::Key key = Qt::Key_Return,
                         bool record = true);

    int messages = 0;
    int names = 0;
    QList<SeenBox> seen;

private:
    void Answer();

    std::function<void(TextInputBox*)> answerName_;
    Qt::Key key_;
    bool record_;
    QTimer poll_;
};

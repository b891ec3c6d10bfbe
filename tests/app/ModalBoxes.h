#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class TextInputBox;

// What a modal message box showed before the test closed it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
};

// Runs `opens`, which opens modal boxes, and deals with each as it comes up:
// a message box is recorded and closed with `key`; a text-input box is handed
// to `answer`, which must close it. Gives the message boxes seen, in order.
QList<SeenBox> RunWithBoxes(const std::function<void()>& opens,
                            const std::function<void(TextInputBox*)>& answer = {}, Qt::Key key = Qt::Key_Return);

// The one message box that `opens` shows.
SeenBox CloseNextBox(const std::function<void()>& opens, Qt::Key key = Qt::Key_Return);

// Types text into a field as an input method commits it (Chinese included).
void TypeCommitted(QWidget* field, const QString& text);

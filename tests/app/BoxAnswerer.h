#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TextInputBox;

// Answers every modal box that comes up while it lives: a message box with
// its OK button, a name box with whatever `answerName` does (it must type
// and close it, or leave it for the next round). Counts what it answered.
class BoxAnswerer : public QObject {
    Q_OBJECT

public:
    explicit BoxAnswerer(std::function<void(TextInputBox*)> answerName);

    int messages = 0;
    int names = 0;

private:
    void Answer();

    std::function<void(TextInputBox*)> answerName_;
    QTimer poll_;
};

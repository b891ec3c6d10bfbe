#include "BoxAnswerer.h"

#include "app/TextInputBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

BoxAnswerer::BoxAnswerer(std::function<void(TextInputBox*)> answerName) : answerName_(std::move(answerName))
{
    connect(&poll_, &QTimer::timeout, this, &BoxAnswerer::Answer);
    poll_.start(1);
}

void BoxAnswerer::Answer()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++messages;
        QTest::keyClick(box, Qt::Key_Return);
    } else if (auto* input = qobject_cast<TextInputBox*>(modal)) {
        ++names;
        answerName_(input);
    }
}

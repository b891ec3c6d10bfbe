#include "ModalBoxes.h"

#include "app/TextInputBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTimer>
#include <QtTest>

#include <memory>

QList<SeenBox> RunWithBoxes(const std::function<void()>& opens, const std::function<void(TextInputBox*)>& answer,
                            Qt::Key key)
{
    QList<SeenBox> seen;
    QWidget* handled = nullptr;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled)
            return;
        handled = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            SeenBox record{box->windowTitle(), box->text(), box->icon(), {}, box->textFormat()};
            for (QAbstractButton* button : box->buttons())
                record.buttons << button->text();
            seen << record;
            QTest::keyClick(box, key);
        } else if (auto* input = qobject_cast<TextInputBox*>(modal); input && answer) {
            answer(input);
        }
        // A box that keeps open after its answer is dealt with again.
        if (QApplication::activeModalWidget() == modal)
            handled = nullptr;
    });
    poll.start();
    opens();
    return seen;
}

SeenBox CloseNextBox(const std::function<void()>& opens, Qt::Key key)
{
    const QList<SeenBox> seen = RunWithBoxes(opens, {}, key);
    return seen.isEmpty() ? SeenBox{} : seen.front();
}

void TypeCommitted(QWidget* field, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

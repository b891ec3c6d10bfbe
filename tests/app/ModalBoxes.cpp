// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalBoxes.h"

#include "app/boxes/ClosingBoxes.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

// Drives modal boxes for the tests: a BoxAnswerer polls while `opens` runs and until the closed
// boxes have gone, and its record is what the caller gets. CloseNextBox takes the first box of
// that record.
QList<SeenBox> RunWithBoxes(const std::function<void()>& opens, const std::function<void(TextInputBox*)>& answer,
                            Qt::Key key)
{
    BoxAnswerer answerer(answer, key);
    opens();
    LetClosedBoxesGo();
    return answerer.seen;
}

void LetClosedBoxesGo()
{
    while (IsClosing(QApplication::activeModalWidget()))
        QCoreApplication::processEvents();
}

SeenBox CloseNextBox(const std::function<void()>& opens, Qt::Key key)
{
    const QList<SeenBox> seen = RunWithBoxes(opens, {}, key);
    if (seen.isEmpty()) {
        // qFail records the failure but does not leave the function, hence the empty box returned.
        QTest::qFail("no message box came up", __FILE__, __LINE__);
        return {};
    }
    return seen.front();
}

void TypeCommitted(QWidget* field, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

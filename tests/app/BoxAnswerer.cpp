// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"

#include "app/boxes/ClosingBoxes.h"
#include "app/boxes/TextInputBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// Sums over the part and its whole subtree. Each name or description that holds the text adds one,
// so a part with it in both adds two.
int Readings(QAccessibleInterface* part, const QString& text)
{
    if (!part)
        return 0;
    int readings = part->text(QAccessible::Name).contains(text) + part->text(QAccessible::Description).contains(text);
    for (int i = 0; i < part->childCount(); ++i)
        readings += Readings(part->child(i), text);
    return readings;
}

}  // namespace

BoxAnswerer::BoxAnswerer(std::function<void(TextInputBox*)> answerName, Qt::Key key, bool record)
    : answerName_(std::move(answerName)), key_(key), record_(record)
{
    connect(&poll_, &QTimer::timeout, this, &BoxAnswerer::Answer);
    // A modal box blocks its caller in an event loop of its own; the timer goes on ticking there,
    // which is how the box gets its answer.
    poll_.start(1);
}

void BoxAnswerer::Answer()
{
    QWidget* modal = QApplication::activeModalWidget();
    // Without this, a later tick would count and answer the same box again.
    if (IsClosing(modal))
        return;  // answered already: it goes once the event loop runs
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++messages;
        if (record_) {
            SeenBox record{box->windowTitle(), box->text(), box->icon(), {}, box->textFormat(), box->frameGeometry(),
                           box->screen()->availableGeometry()};
            for (QAbstractButton* button : box->buttons())
                record.buttons << button->text();
            // The label is found by its text; with no visible match, textFits stays false.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == box->text())
                    record.textFits = label->heightForWidth(label->width()) <= label->height()
                                      && label->minimumSizeHint().width() <= label->width();
            }
            record.textReadings = Readings(QAccessible::queryAccessibleInterface(box), box->text());
            seen << record;
        }
        // Comes after the recording, since the key may close the box.
        QTest::keyClick(box, key_);
    } else if (auto* input = qobject_cast<TextInputBox*>(modal); input && answerName_) {
        // A name box left open counts once more at each tick that hands it over.
        ++names;
        answerName_(input);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardBoxes.h"

#include "BoxText.h"
#include "MessageBox.h"
#include "app/ApplicationTitle.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    const auto box = MakeBox<MessageBox>(icon, ApplicationTitle, text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);  // a player's name is text, never markup
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    // What a screen reader says of the box as it opens: its description.
    // Orca reads a box's loose labels too, Orca 43 after the description and
    // Orca 48 only those of three words or more (a Chinese sentence is one
    // word to it): the text's label is tied to the box, so that it is no
    // loose label, and has no name to a screen reader (BoxTextAccessible),
    // so that as the box's label it says nothing; the text is heard once.
    box->setAccessibleDescription(text);
    if (auto* label = box->findChild<QLabel*>(QLatin1String(BoxTextLabelName)))
        label->setBuddy(box.get());
    box->exec();
}

}  // namespace

void ShowMessageBox(const QString& text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message)
{
    ShowBox(QMessageBox::Critical, ErrorBoxText(message));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardBoxes.h"

#include "FocusKeeper.h"
#include "MessageBox.h"
#include "app/ApplicationTitle.h"

#include <QAbstractButton>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    MessageBox box(icon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a player's name is text, never markup
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    const FocusKeeper focus;
    box.exec();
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

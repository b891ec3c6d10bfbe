// SPDX-License-Identifier: GPL-3.0-or-later
#include "Boxes.h"

#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    MessageBox box(icon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a player's name is text, never markup
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // Made before exec() moves the focus, so it records the widget in use until then; its
    // destructor gives the focus back once exec() returns.
    const FocusKeeper focus;
    box.exec();
}

}  // namespace

FocusKeeper::FocusKeeper() : focus_(QApplication::focusWidget()) {}

FocusKeeper::~FocusKeeper()
{
    // The QPointer is null if nothing had the focus or the widget was deleted meanwhile.
    if (focus_ && focus_->isVisible()) {
        focus_->activateWindow();
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void CentreOnScreen(QWidget* window)
{
    // A window's position is its frame's, as far as the frame is known.
    const QRect screen = window->screen()->geometry();
    const QSize size = window->frameGeometry().size();
    // On a 1920 wide screen a 400 wide window lands 760 from the left edge; a 2000 wide one gives
    // -40, raised to 0.
    window->move(screen.x() + std::max(0, (screen.width() - size.width()) / 2),
                 screen.y() + std::max(0, (screen.height() - size.height()) / 2));
}

void ShowMessageBox(const QString& text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

QString ErrorBoxText(const QString& message)
{
    // "Disk full" gains a full stop, "Stop!" does not, as "!" sorts below "."; back() needs a
    // non-empty string.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message)
{
    ShowBox(QMessageBox::Critical, ErrorBoxText(message));
}

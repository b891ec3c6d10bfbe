// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// The application's title: the caption of every message box and error box.
inline const QString ApplicationTitle = QStringLiteral("Pelmora");

#include <QPointer>
#include <QWidget>

// While a modal box is open: the widget that had the keyboard's focus before
// gets it back when the box has closed (a cell, for a keyboard player).
class FocusKeeper {
public:
    FocusKeeper();
    ~FocusKeeper();
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> focus_;
};

// Places a window in the middle of its screen (at the top left when it is
// larger than the screen).
void CentreOnScreen(QWidget* window);

// How wide a window must be for a window manager's title bar to show its
// title whole: the title in the window's font (14 pixels at the least, and
// room for a bold one), with room for three buttons on either side of it.
int TitleBarWidth(const QWidget* window, const QString& title);

// Widens a window that is narrower than its title needs (as far as its
// screen allows); its contents stay where they are.
void WidenForTitle(QWidget* window);

// The modal message box: captioned with the application's title, no icon, one
// button "OK" that Enter and Esc press too, centred on the screen.
void ShowMessageBox(const QString& text);

// The text of the standard error box: the message, with a full stop added when
// it is not empty and its last character sorts above ".".
QString ErrorBoxText(const QString& message);

// The standard error box: the error icon and one button.
void ShowErrorBox(const QString& message);

// Runs an event handler so that no failure escapes into Qt's event loop: what
// escapes is shown in the standard error box, and the loop goes on.
template <typename Handler>
void Guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowErrorBox(QString::fromUtf8(failure.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown failure"));
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While a box is open: when the desktop makes the window the box belongs to
// the active one (a click on it, its entry in the task bar), the box asks for
// the keyboard back, so that keys reach the box rather than a window that
// takes none. A desktop that knows the box for a modal one does so itself; a
// Wayland compositor may not know it, and grants the request as far as its
// rules on focus allow.
class FocusToBox : public QObject {
public:
    explicit FocusToBox(QWidget* box);
    ~FocusToBox() override;
    FocusToBox(const FocusToBox&) = delete;
    FocusToBox& operator=(const FocusToBox&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box_;
    QPointer<QWidget> owner_;
};

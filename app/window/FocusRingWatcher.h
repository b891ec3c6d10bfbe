// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches the application's input for a window's focus ring: it shows once a
// key is pressed in the window, as GTK and browsers do, and hides again at a
// click on a cell. `show` is told which.
class FocusRingWatcher : public QObject {
public:
    FocusRingWatcher(QWidget* window, std::function<void(bool)> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(bool)> show_;
};

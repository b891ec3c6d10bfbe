// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// Qt's message box, centred on the screen at the size it takes when shown,
// never larger than the screen, and wide enough for its title.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitOnScreen();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GameBox.h"

#include <QMessageBox>

// Qt's message box, centred on the screen at the size it takes when shown,
// never larger than the screen, and wide enough for its title.
class MessageBox : public GameBox<QMessageBox> {
    Q_OBJECT

public:
    using GameBox::GameBox;

protected:
    void FitOnScreen() override;
};

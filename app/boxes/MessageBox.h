// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CentredBox.h"

#include <QMessageBox>

// Qt's message box, centred on the screen at the size it takes when shown,
// never larger than the screen, and wide enough for its title.
class MessageBox : public CentredBox<QMessageBox> {
    Q_OBJECT

public:
    using CentredBox::CentredBox;

protected:
    void FitOnScreen() override;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include "Boxes.h"

#include <QLabel>
#include <QScreen>

#include <algorithm>

void MessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);  // sets the box's size for its text
    FitOnScreen();
    CentreOnScreen(this);
}

// Qt wraps a long text at about half the screen's width and lets the box grow
// downwards without end. A box taller than the screen is made wider instead,
// as far as the screen allows, so that its text and its button stay in view.
void MessageBox::FitOnScreen()
{
    const QRect available = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || height() + frame.height() <= available.height())
        return;
    const QSize around = size() - label->size();
    const int widest = available.width() - frame.width() - around.width();
    const int tallest = available.height() - frame.height() - around.height();
    int width = label->width();
    while (width < widest && label->heightForWidth(width) > tallest)
        width = std::min(widest, width + 40);
    setFixedSize(width + around.width(), std::min(tallest, label->heightForWidth(width)) + around.height());
}

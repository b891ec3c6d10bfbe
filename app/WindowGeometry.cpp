// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGeometry.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void CentreOnScreen(QWidget* window)
{
    // A window's position is its frame's, as far as the frame is known.
    const QRect screen = window->screen()->geometry();
    const QSize size = window->frameGeometry().size();
    window->move(screen.x() + std::max(0, (screen.width() - size.width()) / 2),
                 screen.y() + std::max(0, (screen.height() - size.height()) / 2));
}

int TitleBarWidth(const QWidget* window, const QString& title)
{
    // Title bars centre the title on the whole bar and draw the window's
    // buttons (three, some 24 pixels each) on one side: the title needs as
    // much room on either side. Their fonts run to 14 pixels, often bold,
    // which takes up to a tenth more room than the regular weight.
    constexpr int ButtonsAndMargins = 3 * 24 + 12;
    QFont font = window->font();
    if (QFontInfo(font).pixelSize() < 14)
        font.setPixelSize(14);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    return text + text / 10 + 2 * ButtonsAndMargins;
}

void WidenForTitle(QWidget* window)
{
    const int wanted = std::min(TitleBarWidth(window, window->windowTitle()),
                                window->screen()->availableGeometry().width());
    if (window->width() >= wanted)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(wanted);
    else
        window->resize(wanted, window->height());
}

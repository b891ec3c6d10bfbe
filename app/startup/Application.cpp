// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "app/ApplicationTitle.h"
#include "app/accessibility/MenuItemAccessible.h"
#include "app/window/CellAccessible.h"

#include <QApplication>
#include <QFont>

void SetUpApplication()
{
    QApplication::setApplicationName(ApplicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral(PELMORA_APP_ID));
    // Noto's Traditional Chinese family first, or the fallback may draw the
    // Japanese shapes of the same characters.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans TC"),
                      QStringLiteral("AR PL UMing TW"), font.family()});
    QApplication::setFont(font);
    InstallCellAccessibility();
    InstallMenuItemAccessibility();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "app/ApplicationTitle.h"
#include "app/accessibility/BoxTextAccessible.h"
#include "app/accessibility/MenuItemAccessible.h"
#include "app/window/CellAccessible.h"

#include <QApplication>
#include <QFont>
#include <QLocale>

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
    // Qt 6.11 shapes each text in the language of the default
    // QLocale, the player's unless told otherwise, and under a Japanese
    // locale the CJK font then draws Japanese forms (a full-width comma in
    // the corner of its square). The game's texts are Traditional Chinese
    // whatever the desktop's language; the C library's locale, which input
    // methods go by, stays the player's.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    InstallCellAccessibility();
    InstallMenuItemAccessibility();
    InstallBoxTextAccessibility();
}

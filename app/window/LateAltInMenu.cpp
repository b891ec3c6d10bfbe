// SPDX-License-Identifier: GPL-3.0-or-later
#include "LateAltInMenu.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// An event filter that notes at each Show of the menu whether Alt is down; the first key event
// after that, press or release, uses the note up.
class LateAlt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            openedWithAlt_ = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const bool late = openedWithAlt_ && event->type() == QEvent::KeyPress && !event->spontaneous()
                              && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
            openedWithAlt_ = false;
            // True stops the press before the menu sees it; a release or another key gives false
            // and goes on.
            return late;
        }
        default:
            break;
        }
        return false;
    }

private:
    bool openedWithAlt_ = false;  // opened with Alt down, and no key since
};

}  // namespace

void IgnoreLateAltInMenu(QMenu* menu)
{
    // The menu, as parent, deletes the filter with itself.
    menu->installEventFilter(new LateAlt(menu));
}

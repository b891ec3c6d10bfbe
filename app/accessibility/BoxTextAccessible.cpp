// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxTextAccessible.h"

#include "app/boxes/BoxText.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A label as a screen reader sees a widget with no name and no text of its
// own: still there, its relations, place and states Qt's.
class UnnamedLabelAccessible : public QAccessibleWidget {
public:
    explicit UnnamedLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
};

// Asked for each class of the object, its own first. The label is known by
// its name, which it has before its text, whose change is what first makes
// Qt ask for it.
QAccessibleInterface* BoxTextAccessibleFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || label->objectName() != QLatin1String(BoxTextLabelName))
        return nullptr;
    return new UnnamedLabelAccessible(label);
}

}  // namespace

void InstallBoxTextAccessibility()
{
    QAccessible::installFactory(BoxTextAccessibleFactory);
}

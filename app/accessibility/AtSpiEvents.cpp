// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtSpiEvents.h"

#include <QAccessible>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// Qt 6.8 sends both as AT-SPI has them: a description change with its new
// text, and an announcement.

void SendDescriptionChanged(QObject* widget, const QString&)
{
    if (!QAccessible::isActive())
        return;  // Qt would make the widget's accessible interface all the same
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void Announce(QObject* widget, const QString& text)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleAnnouncementEvent announcement(widget, text);
    QAccessible::updateAccessibility(&announcement);
}

#else

// Before Qt 6.8 the events are made by hand and sent through Qt's private
// connection to the accessibility bus, on Qt's object paths. This half goes
// when the oldest Qt the game builds with is 6.8 (Debian 12 has 6.4).
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// An AT-SPI object reference, (so): the application's bus name and the path
// of one of its objects.
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(ObjectReference)

namespace {

const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");

// object:property-change:<property>, as at-spi2-core's own toolkits send it:
// the new text as the event's data, and the application's root object.
void SendPropertyChange(QObject* widget, const QString& property, const QString& text)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return;
    // The connection Qt's AT-SPI bridge opened to the accessibility bus.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    static const bool registered = (qDBusRegisterMetaType<ObjectReference>(), true);
    (void)registered;
    const QString path = ObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << property << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariant::fromValue(ObjectReference{bus.baseService(), QDBusObjectPath(ObjectPathPrefix + "root")});
    bus.send(signal);
}

}  // namespace

void SendDescriptionChanged(QObject* widget, const QString& description)
{
    SendPropertyChange(widget, QStringLiteral("accessible-description"), description);
}

void Announce(QObject* widget, const QString& text)
{
    SendPropertyChange(widget, QStringLiteral("accessible-description"), text);
}

#endif

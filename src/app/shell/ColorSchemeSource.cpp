/*
 * Asks the freedesktop settings portal once, at construction, for the appearance colour scheme,
 * then listens to its SettingChanged signal. Both the first read and every later change pass the
 * raw D-Bus value through isDarkValue. Later changes go through setDark, which stores the result
 * in m_dark with setNotifying and the `changed` signal.
 */
#include "app/shell/ColorSchemeSource.h"

#include "app/AppLog.h"
#include "base/NotifyingProperty.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

namespace zova {

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// 1 means "prefer dark"; 0 (no preference) and 2 (prefer light) read as light.
bool isDarkValue(QVariant v)
{
    // The value can arrive wrapped in more than one QDBusVariant layer. Unwrapping until a plain
    // value remains lets it be compared as a number.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v.toUInt() == 1;
}
} // namespace

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject* parent)
    : ColorSchemeSource(parent)
{
    if (!bus.isConnected())
        return;
    QDBusInterface settings(portalService, portalPath, portalInterface, bus);
    // Half a second at most, because call() blocks the constructor. A missing portal cannot stall
    // start-up for the default D-Bus timeout.
    settings.setTimeout(500);
    const QDBusMessage reply = settings.call(QStringLiteral("Read"), appearanceNamespace, colorSchemeKey);
    // An error reply or a reply without arguments leaves m_dark false, so the scheme reads as
    // light.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_dark = isDarkValue(reply.arguments().constFirst());
    else
        qCDebug(lcApp) << "colour scheme portal not available:" << reply.errorMessage();
    // The subscription is made whether or not the read succeeded.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

void PortalColorScheme::onSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    // The portal reports every setting through this signal; only the appearance colour-scheme key
    // is used.
    if (ns == appearanceNamespace && key == colorSchemeKey)
        setDark(isDarkValue(value.variant()));
}

void PortalColorScheme::setDark(bool dark) { setNotifying(this, m_dark, dark, &PortalColorScheme::changed); }

} // namespace zova

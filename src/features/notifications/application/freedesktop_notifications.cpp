#include "features/notifications/application/freedesktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace korvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
// A server that does not answer quickly is treated as absent.
constexpr int kCallTimeoutMs = 1500;

} // namespace

bool FreedesktopNotifications::notify(int id, const QString& title, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                      kService, QStringLiteral("Notify"));
    // The payload is not sent: nothing reads a chosen notification back.
    call << QStringLiteral("Korvane") << m_serverIds.value(id, 0u) << QString() << title << body << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("korvane")}} << -1;
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid())
        return false;
    m_serverIds.insert(id, reply.value());
    return true;
}

} // namespace korvane

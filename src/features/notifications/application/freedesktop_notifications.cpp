#include "features/notifications/application/freedesktop_notifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDebug>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace korvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// Errors that the bus gives when nothing behind the name answered: no owner, none
// could be started, or no reply in time. Any other error came from the server itself.
bool nobodyAnswered(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
        return true;
    default:
        return error.name() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")
            || error.name().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn."));
    }
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

void FreedesktopNotifications::notify(int id, const QString& title, const QString& body, Answer answered)
{
    // The payload is not sent: nothing reads a chosen notification back.
    const QVariantList arguments{QStringLiteral("Korvane"),
                                 QVariant::fromValue(m_serverIds.value(id, 0u)),
                                 QStringLiteral("korvane"), // the icon installed with the app
                                 title,
                                 body,
                                 QStringList(),
                                 QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("korvane")}},
                                 -1};
    call(QStringLiteral("Notify"), arguments,
         [this, id](const QVariantList& reply) {
             if (!reply.isEmpty())
                 m_serverIds.insert(id, reply.first().toUInt());
         },
         std::move(answered));
}

void FreedesktopNotifications::probe(Answer answered)
{
    // A server that refuses the question is there all the same: only silence means none.
    call(QStringLiteral("GetServerInformation"), {}, [](const QVariantList&) {}, std::move(answered),
         ErrorReply::CountsAsAnswer);
}

void FreedesktopNotifications::call(const QString& method, const QVariantList& arguments,
                                    std::function<void(const QVariantList&)> took, Answer answered,
                                    ErrorReply errorReply)
{
    if (!m_bus.isConnected()) {
        // Answered on a later turn, like a real reply.
        QMetaObject::invokeMethod(this, [answered] { answered(QStringLiteral("нет сеанса D-Bus")); }, Qt::QueuedConnection);
        return;
    }
    // No check that the server runs first: the bus starts one that is installed to
    // start on demand, and only a failed call means there is none.
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, took = std::move(took), answered = std::move(answered), errorReply] {
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (watcher->isError() && errorReply == ErrorReply::CountsAsAnswer && !nobodyAnswered(watcher->error())) {
                    qDebug().noquote() << "notifications: the notification server answered with an error:"
                                       << watcher->error().name() << watcher->error().message();
                    answered(QString());
                    return;
                }
                if (watcher->isError()) {
                    qWarning().noquote() << "notifications: the notification server did not take the call:"
                                         << watcher->error().name() << watcher->error().message();
                    answered(QStringLiteral("служба org.freedesktop.Notifications не отвечает"));
                    return;
                }
                took(reply.arguments());
                answered(QString());
            });
}

} // namespace korvane

#pragma once

#include "features/notifications/application/freedesktop_notifications.h"
#include "features/notifications/application/in_memory_notification_service.h"

#include <QPointer>

class QSystemTrayIcon;

namespace korvane {

// The desktop's notifications: alerts wait (in the account's schedule file) and are
// handed to the desktop's notification server when their time comes; when that call
// fails they show as tray balloons, and without a tray they are only logged. Whether
// anything can show them is kept in NotificationDeliveryStatus.
class DesktopNotificationService : public InMemoryNotificationService
{
    Q_OBJECT

public:
    explicit DesktopNotificationService(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // The tray icon that shows the balloons; the tray owns it.
    void setTrayIcon(QSystemTrayIcon* tray);
    // Asks the notification server (starting it on demand) whether it is there.
    void probeServer();

protected:
    void deliver(const PendingAlert& alert) override;

private:
    bool trayShows() const;
    void serverAnswered(const QString& error);
    void updateStatus();

    QPointer<QSystemTrayIcon> m_tray;
    FreedesktopNotifications m_server;
    // Why the last call to the server failed; empty while it answers (or before any call).
    QString m_serverError;
};

} // namespace korvane

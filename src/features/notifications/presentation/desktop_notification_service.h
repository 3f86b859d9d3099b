#pragma once

#include "features/notifications/application/freedesktop_notifications.h"
#include "features/notifications/application/in_memory_notification_service.h"

#include <QPointer>

class QSystemTrayIcon;

namespace korvane {

// The desktop's notifications: alerts wait (in the schedule file once start-up names
// it) and are handed to the desktop's notification server when their time comes;
// without one they show as tray balloons, and without a tray they are only logged.
class DesktopNotificationService : public InMemoryNotificationService
{
    Q_OBJECT

public:
    explicit DesktopNotificationService(QObject* parent = nullptr);

    // The tray icon that shows the balloons; the tray owns it.
    void setTrayIcon(QSystemTrayIcon* tray);

protected:
    void deliver(const PendingAlert& alert) override;

private:
    QPointer<QSystemTrayIcon> m_tray;
    FreedesktopNotifications m_server;
};

} // namespace korvane

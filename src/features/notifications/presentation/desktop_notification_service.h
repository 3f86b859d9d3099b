#pragma once

#include "features/notifications/application/in_memory_notification_service.h"

#include <QPointer>

class QSystemTrayIcon;

namespace korvane {

// The desktop's notifications: alerts wait in memory and are shown as tray balloons
// when their time comes. Without a tray (none given, or the desktop offers none)
// they are only logged.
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
};

} // namespace korvane

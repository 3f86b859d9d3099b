#include "features/notifications/presentation/desktop_notification_service.h"

#include <QSystemTrayIcon>

namespace korvane {

DesktopNotificationService::DesktopNotificationService(QObject* parent)
    : InMemoryNotificationService(parent)
{
}

void DesktopNotificationService::setTrayIcon(QSystemTrayIcon* tray)
{
    m_tray = tray;
}

void DesktopNotificationService::deliver(const PendingAlert& alert)
{
    if (m_server.notify(alert.id, alert.title, alert.body))
        return;
    if (m_tray && QSystemTrayIcon::isSystemTrayAvailable() && m_tray->isVisible()) {
        m_tray->showMessage(alert.title, alert.body, QSystemTrayIcon::Information);
        return;
    }
    InMemoryNotificationService::deliver(alert);
}

} // namespace korvane

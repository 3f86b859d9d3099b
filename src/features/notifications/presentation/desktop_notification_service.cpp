/*
 * Delivers alerts through the desktop's notification server, then by tray balloon, then through
 * the in-memory base class. Answers to both probeServer and deliver pass through serverAnswered,
 * which stores the error and republishes the problem text. Setting the tray icon republishes it
 * too, because a usable tray clears the problem.
 */
#include "features/notifications/presentation/desktop_notification_service.h"

#include "features/notifications/application/notification_delivery_status.h"

#include <QSystemTrayIcon>

namespace korvane {

DesktopNotificationService::DesktopNotificationService(QDBusConnection bus, QObject* parent)
    : InMemoryNotificationService(parent)
    , m_server(std::move(bus))
{
}

void DesktopNotificationService::setTrayIcon(QSystemTrayIcon* tray)
{
    m_tray = tray;
    updateStatus();
}

void DesktopNotificationService::probeServer()
{
    m_server.probe([self = QPointer(this)](const QString& error) {
        if (self)
            self->serverAnswered(error);
    });
}

void DesktopNotificationService::deliver(const PendingAlert& alert)
{
    // The alert is captured by value because the callback may run after the caller's reference has
    // gone; the QPointer turns null if the service is destroyed first.
    m_server.notify(alert.id, alert.title, alert.body, [self = QPointer(this), alert](const QString& error) {
        if (!self)
            return;
        self->serverAnswered(error);
        if (error.isEmpty()) {
            self->reportDelivery(alert.id, NotificationPath::Desktop);
        } else if (self->trayShows()) {
            self->m_tray->showMessage(alert.title, alert.body, QSystemTrayIcon::Information);
            self->reportDelivery(alert.id, NotificationPath::TrayBalloon);
        } else {
            // The qualified name reaches the base version; a plain call would come back here and
            // ask the server again.
            self->InMemoryNotificationService::deliver(alert);
        }
    });
}

bool DesktopNotificationService::trayShows() const
{
    // A tray icon deleted elsewhere reads as null here, because m_tray is a QPointer.
    return m_tray && m_tray->isVisible() && !m_tray->icon().isNull() && QSystemTrayIcon::isSystemTrayAvailable();
}

void DesktopNotificationService::serverAnswered(const QString& error)
{
    m_serverError = error;
    updateStatus();
}

void DesktopNotificationService::updateStatus()
{
    NotificationDeliveryStatus::instance().setProblem(
        m_serverError.isEmpty() || trayShows()
            ? QString()
            : QStringLiteral("Уведомления не могут быть показаны на этом рабочем столе: %1, и значка в трее нет. "
                             "Напоминания только записываются в журнал.")
                  .arg(m_serverError));
}

} // namespace korvane

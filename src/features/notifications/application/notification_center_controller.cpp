/*
 * Passes the notification centre's actions on to the DAO and keeps no state of its own.
 */
#include "features/notifications/application/notification_center_controller.h"

#include "database/daos/notification_dao.h"

namespace korvane {

bool NotificationCenterController::setPrefs(const NotificationPrefFlags& flags) const
{
    // Asked for at each call, not kept, so after an account switch the flags go to the row of
    // whoever is signed in now.
    const std::optional<QString> userId = m_currentUserId();
    if (!userId)
        return false;
    m_notifications.savePrefs(*userId, flags);
    return true;
}

void NotificationCenterController::markAllRead() const
{
    m_notifications.markAllRead();
}

void NotificationCenterController::markRead(const QString& id) const
{
    m_notifications.markRead(id);
}

void NotificationCenterController::remove(const QString& id) const
{
    m_notifications.remove(id);
}

} // namespace korvane

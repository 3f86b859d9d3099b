#include "features/notifications/application/notification_center_controller.h"

#include "database/daos/notification_dao.h"

namespace korvane {

bool NotificationCenterController::setPrefs(const NotificationPrefFlags& flags) const
{
    const std::optional<QString> userId = m_currentUserId();
    if (!userId)
        return false;
    m_notifications.savePrefs(*userId, flags);
    return true;
}

} // namespace korvane

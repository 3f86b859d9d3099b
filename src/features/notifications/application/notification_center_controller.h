#pragma once

#include "database/daos/notification_pref_flags.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class NotificationDao;

// The signed-in user's notification centre: read marks, removal, and the
// collaboration notification preferences (a synced row, so the server and the
// user's other devices follow).
class NotificationCenterController
{
public:
    NotificationCenterController(NotificationDao& notifications, std::function<std::optional<QString>()> currentUserId)
        : m_notifications(notifications)
        , m_currentUserId(std::move(currentUserId))
    {
    }

    // Saves the given flags; absent ones stay as stored (a new row takes true for
    // them). With nobody signed in nothing is stored and the result is false.
    bool setPrefs(const NotificationPrefFlags& flags) const;

    // The notification centre's entries: read marks and soft removal.
    void markAllRead() const;
    void markRead(const QString& id) const;
    void remove(const QString& id) const;

private:
    NotificationDao& m_notifications;
    std::function<std::optional<QString>()> m_currentUserId;
};

} // namespace korvane

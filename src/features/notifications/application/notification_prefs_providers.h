#pragma once

#include "database/live_query.h"
#include "database/tables/notification_prefs_table.h"
#include "shared/providers/provider_scope.h"

#include <memory>
#include <optional>

namespace korvane {

class NotificationCenterController;

// The signed-in user's notification preferences row; none while signed out or
// while the user has no row. Read again when the signed-in user changes.
extern const Provider<std::shared_ptr<LiveQuery<std::optional<NotificationPrefEntry>>>> notificationPrefsProvider;
extern const Provider<std::shared_ptr<NotificationCenterController>> notificationCenterControllerProvider;

} // namespace korvane

#pragma once

#include "database/live_query.h"
#include "database/tables/notifications_table.h"
#include "shared/providers/provider_scope.h"

#include <QList>

#include <memory>

namespace korvane {

// The signed-in user's unread entries; read again when the account changes.
extern const Provider<std::shared_ptr<LiveQuery<qint64>>> unreadNotificationsProvider;
// The signed-in user's newest entries, read and unread.
extern const Provider<std::shared_ptr<LiveQuery<QList<NotificationEntry>>>> notificationInboxProvider;

} // namespace korvane

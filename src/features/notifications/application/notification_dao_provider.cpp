/*
 * Provides a plain pointer to the database's own DAO: callers must not delete it or outlive the
 * database.
 */
#include "features/notifications/application/notification_dao_provider.h"

#include "database/korvane_database.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<NotificationDao*> notificationDaoProvider{"notificationDaoProvider", [](ProviderScope& scope) { return &scope.read(databaseProvider)->notificationDao(); }};

} // namespace korvane

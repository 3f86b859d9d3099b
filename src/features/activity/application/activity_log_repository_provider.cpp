/*
 * Supplies the activity log repository, built on the database read from the same provider scope.
 */
#include "features/activity/application/activity_log_repository_provider.h"

#include "features/activity/application/activity_log_repository.h"
#include "database/database_providers.h"

namespace korvane {

// The repository keeps only a reference, so the database must outlive it.
const Provider<std::shared_ptr<ActivityLogRepository>> activityLogRepositoryProvider{
    "activityLogRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<ActivityLogRepository>(*scope.read(databaseProvider)); }};

} // namespace korvane

/*
 * Hands on the database that powerSyncProvider gives for the same scope, null included.
 */
#include "features/sync/application/sync_status_provider.h"

#include "shared/providers/database_providers.h"

namespace korvane {

const Provider<SyncDatabase*> syncStatusProvider{
    "syncStatusProvider", [](ProviderScope& scope) { return scope.read(powerSyncProvider); }};

} // namespace korvane

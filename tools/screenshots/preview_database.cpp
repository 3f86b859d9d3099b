/*
 * Opens an in-memory database, wraps it in a connection and then a typed database, and fills it
 * through the caller's seed before the scope hands it out.
 */
#include "preview_database.h"

#include "features/auth/application/current_user.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"

namespace korvane {

PreviewDatabase::PreviewDatabase(const QString& userId, const std::function<void(KorvaneDatabase&)>& seed)
    : m_sync(SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema()))
    , m_connection(std::make_unique<QueryConnection>(*m_sync))
    , m_database(std::make_unique<KorvaneDatabase>(*m_connection))
{
    // Set before seeding, so a seed that asks for the current user finds this one.
    setCurrentUserId(userId);
    seed(*m_database);
    m_scope.overrideWithValue(databaseProvider, m_database.get());
}

} // namespace korvane

#include "app/account_session.h"

#include "database/korvane_database.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_worker.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "features/tasks/application/task_write_hook.h"
#include "features/widgets_bridge/application/widget_providers.h"
#include "features/widgets_bridge/application/widget_snapshot_service.h"

namespace korvane {

AccountSession::AccountSession(const QString& file)
    : m_file(file)
    , m_syncDatabase(bootstrapPowerSync(powerSyncSchema(), file))
    , m_connection(openKorvaneConnection(*m_syncDatabase))
    , m_database(std::make_unique<KorvaneDatabase>(*m_connection))
{
    // Bring the file to the current schema before the first screen reads it, and
    // before the sync worker opens its own connection.
    m_database->connection();
    m_syncClient = std::make_unique<SyncWorker>(*m_syncDatabase);
    m_scope.overrideWithValue(powerSyncProvider, m_syncClient.get());
    m_scope.overrideWithValue(databaseProvider, m_database.get());
    // The home-screen widgets follow every task write; the snapshot service is made
    // on the first write, not before.
    m_scope.overrideWithValue(taskWriteHookProvider, TaskWriteHook([scope = &m_scope] {
                                  scope->read(widgetSnapshotServiceProvider)->queuePublish();
                              }));
}

SyncControl& AccountSession::syncClient() const
{
    return *m_syncClient;
}

AccountSession::~AccountSession()
{
    while (!m_parts.empty())
        m_parts.pop_back();
}

} // namespace korvane

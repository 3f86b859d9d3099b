#pragma once

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "shared/providers/provider_scope.h"

#include <functional>
#include <memory>

namespace korvane {

// An in-memory database filled once for the signed-in `userId`, behind a provider
// scope, for scenes that show a screen outside the shell.
class PreviewDatabase
{
public:
    PreviewDatabase(const QString& userId, const std::function<void(KorvaneDatabase&)>& seed);

    ProviderScope& scope() { return m_scope; }
    KorvaneDatabase& db() { return *m_database; }

private:
    std::unique_ptr<SyncDatabase> m_sync;
    std::unique_ptr<QueryConnection> m_connection;
    std::unique_ptr<KorvaneDatabase> m_database;
    ProviderScope m_scope;
};

} // namespace korvane

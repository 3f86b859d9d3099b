#pragma once

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"

#include <QTemporaryDir>

#include <memory>

namespace korvane::bench {

// A database file of the app's schema in a folder of its own, opened as the window
// opens its file: the sync layer (whose background reader the lists use), the query
// connection on it and the database over that. Empty, or a copy of the account of
// `accountTasks` tasks (see bench_account.h).
class BenchDatabaseFile
{
public:
    BenchDatabaseFile();
    explicit BenchDatabaseFile(int accountTasks);

    KorvaneDatabase& db() { return m_db; }
    SyncDatabase& sync() { return *m_sync; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SyncDatabase> m_sync;
    QueryConnection m_connection;
    KorvaneDatabase m_db;
};

} // namespace korvane::bench

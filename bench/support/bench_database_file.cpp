#include "support/bench_database_file.h"

#include "features/sync/domain/power_sync_schema.h"

namespace korvane::bench {

BenchDatabaseFile::BenchDatabaseFile()
    : m_sync(SyncDatabase::open(m_dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema()))
    , m_connection(*m_sync)
    , m_db(m_connection)
{
}

} // namespace korvane::bench

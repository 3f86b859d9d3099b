/*
 * Opens a benchmark's database in its own temporary folder, either as a new file or on a copied
 * account, building sync handle, connection and database each on the one before.
 */
#include "support/bench_database_file.h"

#include "features/sync/domain/power_sync_schema.h"
#include "support/bench_account.h"

namespace korvane::bench {

namespace {

QString fileIn(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("bench.sqlite"));
}

// The file's path, with the account copied there first.
QString withAccount(const QTemporaryDir& dir, int accountTasks)
{
    copyBenchAccount(accountTasks, fileIn(dir));
    return fileIn(dir);
}

} // namespace

BenchDatabaseFile::BenchDatabaseFile()
    : m_sync(SyncDatabase::open(fileIn(m_dir), powerSyncSchema()))
    , m_connection(*m_sync)
    , m_db(m_connection)
{
}

// The copy is made while the argument of open() is evaluated, so the account is in place before
// the file is opened.
BenchDatabaseFile::BenchDatabaseFile(int accountTasks)
    : m_sync(SyncDatabase::open(withAccount(m_dir, accountTasks), powerSyncSchema()))
    , m_connection(*m_sync)
    , m_db(m_connection)
{
}

} // namespace korvane::bench

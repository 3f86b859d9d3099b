#include "database/sync/sync_database.h"

#include "database/sqlite/database_error.h"
#include "database/sync/downloaded_row_writer.h"
#include "database/sync/sync_file_setup.h"
#include "database/sync/sync_sql_functions.h"
#include "database/sync/upload_queue_entries.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

namespace {

const QString kStoragePrefix = QStringLiteral("sync_data__");

// A worker copies its write-ahead log into the file once the log holds this many
// pages: SQLite's own threshold for its automatic checkpoint.
constexpr int kCheckpointPages = 1000;

// The size a worker's log file is kept at: the pages before the copy is due plus one
// large commit (a download of 1,000 rows spread over a large account writes about
// 950 pages), some 8 MiB, with room to spare. Kept at less, as other connections keep
// it (6 MiB), the log that grew past it was cut back when it started over, inside
// the next download's commit, and grown again by the one after.
constexpr qint64 kWorkerLogBytes = 16 * 1024 * 1024;

// Past this many rows a worker reads nothing back: the window reads them itself.
constexpr qsizetype kRowsReadBackAtMost = 1 << 14;
// Read-back rows the window has not taken yet; older ones go, and their rows are
// read from the file.
constexpr qsizetype kReadBacksKept = 4;

} // namespace

QString SyncDatabase::storageTableName(const QString& table)
{
    return kStoragePrefix + table;
}

SyncDatabase::SyncDatabase(std::unique_ptr<Connection> connection, const SyncSchema& schema)
    : m_connection(std::move(connection))
    , m_schema(schema)
{
    for (const SyncTable& table : m_schema.tables)
        m_viewForStorage.insert(storageTableName(table.name), table.name);
}

SyncDatabase::~SyncDatabase()
{
    // Committed rows must still reach the window's lists.
    postWorkerCommits();
    m_workerCommits->setOnPosted({});
}

std::unique_ptr<SyncDatabase> SyncDatabase::open(const QString& path, const SyncSchema& schema)
{
    return open(std::make_unique<Connection>(path), schema);
}

std::unique_ptr<SyncDatabase> SyncDatabase::open(std::unique_ptr<Connection> connection, const SyncSchema& schema)
{
    installSyncFunctions(*connection);
    // A checkpoint writes thousands of rows in one transaction; with the default
    // 2 MB cache SQLite spills dirty pages to the file midway and writes them twice.
    connection->execute(QStringLiteral("PRAGMA cache_size = -32768"));
    std::unique_ptr<SyncDatabase> database(new SyncDatabase(std::move(connection), schema));
    database->m_views = SyncFileSetup(*database->m_connection, database->m_schema).prepare();
    database->installHooks();
    WorkerCommitMailbox& mailbox = *database->m_workerCommits;
    SyncDatabase* primary = database.get();
    // Runs on the worker's thread; the primary outlives its workers and clears this
    // when it goes.
    mailbox.setOnPosted([primary] {
        QMetaObject::invokeMethod(primary, &SyncDatabase::absorbWorkerCommits, Qt::QueuedConnection);
    });
    return database;
}

std::unique_ptr<SyncDatabase> SyncDatabase::openWorker(const QString& path, const SyncSchema& schema,
                                                       std::shared_ptr<WorkerCommitMailbox> reportTo)
{
    auto connection = std::make_unique<Connection>(path, Connection::OpenMode::ReadWrite);
    installSyncFunctions(*connection);
    connection->execute(QStringLiteral("PRAGMA cache_size = -32768"));
    connection->execute(QStringLiteral("PRAGMA journal_size_limit = %1").arg(kWorkerLogBytes));
    std::unique_ptr<SyncDatabase> database(new SyncDatabase(std::move(connection), schema));
    // The primary prepared the file; a worker only reads what stands.
    const std::optional<QSet<QString>> views = SyncFileSetup(*database->m_connection, database->m_schema).currentViews();
    if (!views)
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the sync storage is not prepared for a worker"));
    database->m_views = *views;
    database->m_reportTo = std::move(reportTo);
    for (const QString& view : std::as_const(database->m_views))
        database->m_reportedTables.insert(storageTableName(view).toUtf8(), view);
    database->installHooks();
    // In place of SQLite's automatic checkpoint, which copies the log into the file
    // inside the commit that fills it, before the window hears of that commit.
    sqlite3_wal_hook(database->m_connection->handle(), &SyncDatabase::onWalCommitted, database.get());
    return database;
}

std::unique_ptr<Connection> SyncDatabase::openWorkerConnection() const
{
    auto connection = std::make_unique<Connection>(m_connection->path(), Connection::OpenMode::ReadWrite);
    installSyncFunctions(*connection);
    QSet<QByteArray> targets;
    for (const QString& storage : m_viewForStorage.keys())
        targets.insert(storage.toUtf8());
    connection->setTriggerTargets(targets);
    return connection;
}

void SyncDatabase::installHooks()
{
    QSet<QByteArray> targets;
    for (const QString& storage : m_viewForStorage.keys())
        targets.insert(storage.toUtf8());
    m_connection->setTriggerTargets(targets);
    m_connection->setRowHook([this](const char* table, qint64 rowId) { onRowWritten(table, rowId); });
    m_connection->setCommitHook([this] {
        m_rowChanges.commit();
        onCommit();
    });
    m_connection->setRollbackHook([this] {
        m_rowChanges.rollback();
        m_pending.clear();
        m_pendingRowIds.clear();
        m_pendingCounterSteps.clear();
    });
}

QString SyncDatabase::physicalTableName(const QString& table) const
{
    return hasView(table) ? storageTableName(table) : table;
}

void SyncDatabase::captureRowChanges(const QString& table)
{
    m_rowChanges.capture(table);
    m_capturedTables.insert(physicalTableName(table).toUtf8(), table);
    m_writtenTables.clear();
}

SyncDatabase::WrittenTable& SyncDatabase::writtenTable(const char* table)
{
    // A handful of tables, looked up on every row written: a scan beats hashing.
    for (WrittenTable& written : m_writtenTables) {
        if (qstrcmp(written.physical.constData(), table) == 0)
            return written;
    }
    WrittenTable written;
    written.physical = QByteArray(table);
    const QString name = QString::fromUtf8(written.physical);
    written.countsSteps = name == QLatin1String("sync_table_versions");
    if (const auto view = m_viewForStorage.constFind(name); view != m_viewForStorage.cend())
        written.reported = *view;
    else if (!name.startsWith(QLatin1String("sync_")) && !name.startsWith(QLatin1String("sqlite_")))
        written.reported = name;
    written.captured = m_capturedTables.value(written.physical);
    written.rowIdsReportedAs = m_reportedTables.value(written.physical);
    m_writtenTables.push_back(written);
    return m_writtenTables.back();
}

void SyncDatabase::onRowWritten(const char* table, qint64 rowId)
{
    WrittenTable& written = writtenTable(table);
    if (written.countsSteps) {
        ++m_pendingCounterSteps[rowId];
        return;
    }
    if (!written.captured.isEmpty())
        m_rowChanges.recordWrite(written.captured, rowId);
    if (!written.rowIdsReportedAs.isEmpty())
        m_pendingRowIds[written.rowIdsReportedAs].insert(rowId);
    // The transaction serial moves on at each commit and rollback, which empty the
    // pending set: one insert per table and transaction is enough.
    const quint64 transaction = m_connection->transactionSerial();
    if (written.reported.isEmpty() || written.pendingInTransaction == transaction)
        return;
    written.pendingInTransaction = transaction;
    m_pending.insert(written.reported);
}

void SyncDatabase::onCommit()
{
    // Runs inside SQLite's commit: nothing may touch the connection here, so the
    // report goes out from the event loop.
    QStringList tables(m_pending.cbegin(), m_pending.cend());
    tables.sort();
    m_pending.clear();
    if (m_reportTo) {
        reportWorkerCommit(tables);
    } else {
        for (auto step = m_pendingCounterSteps.cbegin(); step != m_pendingCounterSteps.cend(); ++step)
            m_counterSteps[step.key()] += step.value();
        m_pendingCounterSteps.clear();
    }
    if (tables.isEmpty())
        return;
    m_committed.append(tables);
    scheduleFlush();
}

void SyncDatabase::reportWorkerCommit(const QStringList& tables)
{
    CommittedChanges changes{tables, std::exchange(m_pendingRowIds, {}), std::exchange(m_pendingCounterSteps, {}), {}};
    if (changes.isEmpty())
        return;
    // Announced before the commit is visible; posted once it has landed.
    m_reportTo->announce();
    m_unposted.append(std::move(changes));
    scheduleFlush();
}

void SyncDatabase::postWorkerCommits()
{
    if (!m_reportTo || m_unposted.isEmpty())
        return;
    const int announced = int(m_unposted.size());
    m_reportTo->post(std::exchange(m_unposted, {}), announced);
}

void SyncDatabase::readBackUnposted()
{
    if (m_unposted.isEmpty() || m_connection->inTransaction())
        return;
    const std::optional<WorkerRowReadBack> readBack = m_reportTo->readBack();
    if (!readBack)
        return;
    QSet<qint64> rowIds;
    for (const CommittedChanges& changes : std::as_const(m_unposted))
        rowIds.unite(changes.rowIds.value(readBack->table));
    if (rowIds.isEmpty() || rowIds.size() > kRowsReadBackAtMost)
        return;
    try {
        // One snapshot: the rows and where the row log stood for them.
        m_connection->execute(QStringLiteral("BEGIN"));
        std::optional<ReadBackRows> readRows;
        if (const std::optional<FileRowLog::Position> logged = FileRowLog::position(*m_connection, readBack->loggedTables))
            readRows = ReadBackRows{*logged, rowIds, readBack->read(*m_connection, rowIds)};
        m_connection->execute(QStringLiteral("COMMIT"));
        m_unposted.back().readBack = std::move(readRows);
    } catch (const std::exception& error) {
        // The window reads the rows itself.
        qWarning() << "sync: reading back the rows written failed:" << error.what();
        if (m_connection->inTransaction())
            sqlite3_exec(m_connection->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SyncDatabase::absorbWorkerCommits()
{
    for (CommittedChanges& changes : m_workerCommits->take()) {
        if (changes.readBack) {
            m_readBackRows.append(std::move(*changes.readBack));
            if (m_readBackRows.size() > kReadBacksKept)
                m_readBackRows.removeFirst();
        }
        for (auto rows = changes.rowIds.cbegin(); rows != changes.rowIds.cend(); ++rows)
            m_rowChanges.recordCommitted(rows.key(), rows.value());
        for (auto step = changes.counterSteps.cbegin(); step != changes.counterSteps.cend(); ++step)
            m_counterSteps[step.key()] += step.value();
        if (!changes.tables.isEmpty())
            m_committed.append(changes.tables);
    }
    if (!m_committed.isEmpty())
        scheduleFlush();
}

void SyncDatabase::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &SyncDatabase::flushCommitted, Qt::QueuedConnection);
}

int SyncDatabase::onWalCommitted(void* self, sqlite3*, const char*, int pages)
{
    auto* database = static_cast<SyncDatabase*>(self);
    database->m_walPages = pages;
    // A commit that reports nothing (the sync layer's own tables) fills the log too.
    if (pages >= kCheckpointPages)
        database->scheduleFlush();
    return SQLITE_OK;
}

void SyncDatabase::checkpointIfDue()
{
    if (m_walPages < kCheckpointPages || m_connection->inTransaction())
        return;
    m_walPages = 0;
    // A passive checkpoint waits for no reader or writer; what it cannot copy now, a
    // later one copies.
    const int rc = sqlite3_wal_checkpoint_v2(m_connection->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qWarning() << "sync: copying the write-ahead log into the file failed:" << sqlite3_errstr(rc);
}

void SyncDatabase::flushCommitted()
{
    m_flushScheduled = false;
    // Runs after the commits have landed: the worker's reach the window now, and the
    // worker copies its log into the file while the window takes them in.
    if (m_reportTo)
        readBackUnposted();
    postWorkerCommits();
    if (m_reportTo)
        checkpointIfDue();
    const QList<QStringList> committed = std::exchange(m_committed, {});
    for (const QStringList& tables : committed)
        Q_EMIT tablesUpdated(tables);
}

std::optional<CrudBatch> SyncDatabase::nextCrudBatch(int limit)
{
    return readCrudBatch(*m_connection, limit);
}

std::optional<CrudBatch> SyncDatabase::readCrudBatch(Connection& connection, int limit, qint64 afterId)
{
    return UploadQueueEntries::readBatch(connection, limit, afterId);
}

void SyncDatabase::complete(const CrudBatch& batch)
{
    UploadQueueEntries::complete(*m_connection, batch);
}

qint64 SyncDatabase::pendingUploadCount()
{
    return UploadQueueEntries::count(*m_connection);
}

void SyncDatabase::applyDownloadedRows(const QList<DownloadedRow>& rows)
{
    DownloadedRowWriter(*m_connection, m_schema).apply(rows);
}

void SyncDatabase::applyDownloadedRowsFrom(const QString& table, const QString& rowsSql, const QList<SqlValue>& values)
{
    DownloadedRowWriter(*m_connection, m_schema).applyFrom(table, rowsSql, values);
}

} // namespace korvane

#pragma once

#include "database/sqlite/connection.h"
#include "database/sqlite/sql_value.h"
#include "database/sync/crud_entry.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_schema.h"
#include "database/sync/worker_commit_mailbox.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace korvane {

// The local half of the offline sync layer. It owns the database file: every synced
// table is a view under its own name over an internal storage table, and INSTEAD OF
// triggers turn each write through the view into a storage write plus one entry of
// the upload queue. Rows downloaded from the server go to the storage directly and
// queue nothing. After each commit the changed tables (view names) are reported.
class SyncDatabase : public QObject
{
    Q_OBJECT

public:
    // Creates or opens the file and brings storage, views and triggers up to date.
    // Throws DatabaseError.
    static std::unique_ptr<SyncDatabase> open(const QString& path, const SyncSchema& schema);
    // The same on a connection to the file opened already.
    static std::unique_ptr<SyncDatabase> open(std::unique_ptr<Connection> connection, const SyncSchema& schema);
    // A second sync layer on the file `primary` prepared, for a worker thread: open
    // it on that thread, and keep `primary` alive until it is gone. Each of its
    // commits reaches `primary` (on the primary's thread) with the rowids it wrote:
    // the window's lists update as after its own writes. Throws DatabaseError.
    static std::unique_ptr<SyncDatabase> openWorker(const QString& path, const SyncSchema& schema,
                                                    std::shared_ptr<WorkerCommitMailbox> reportTo);
    ~SyncDatabase() override;

    Connection& connection() { return *m_connection; }
    const SyncSchema& schema() const { return m_schema; }
    QString path() const { return m_connection->path(); }

    // Synced tables presented as views; a table name that already stood as a real
    // table when the file was opened is kept as it is and is not listed.
    bool hasView(const QString& table) const { return m_views.contains(table); }

    // The oldest queued writes, at most `limit`; nullopt when nothing is queued.
    std::optional<CrudBatch> nextCrudBatch(int limit = 100);
    // The same read on any connection to the file, from the entry after `afterId`:
    // a worker reads ahead with it while the batch before is being sent.
    static std::optional<CrudBatch> readCrudBatch(Connection& connection, int limit, qint64 afterId = 0);
    // Removes exactly the entries of the batch from the queue.
    void complete(const CrudBatch& batch);
    qint64 pendingUploadCount();

    // Writes rows received from the server without queueing them; one transaction.
    void applyDownloadedRows(const QList<DownloadedRow>& rows);
    // The same for the rows of `table` that `rowsSql` yields as (row_id, data), data
    // being the row's JSON text or NULL for a deleted row: a few set statements in
    // SQL, no per-row work in C++. Unreadable data is skipped with a warning.
    void applyDownloadedRowsFrom(const QString& table, const QString& rowsSql, const QList<SqlValue>& values);

    // A second connection on the same file, for work off the UI thread. It can
    // write through the views (its writes queue like any other).
    std::unique_ptr<Connection> openWorkerConnection() const;

    static QString storageTableName(const QString& table);
    // The table rows of `table` (a view name) really live in.
    QString physicalTableName(const QString& table) const;

    // Keeps the rowids this connection's commits write in `table` (a view name).
    void captureRowChanges(const QString& table);
    RowChangeLog& rowChanges() { return m_rowChanges; }

    // Where worker sync layers opened beside this one report their commits.
    std::shared_ptr<WorkerCommitMailbox> workerCommits() const { return m_workerCommits; }
    // Takes in the commits workers have reported: their rowids join rowChanges()
    // and their tables are reported like this connection's own.
    void absorbWorkerCommits();
    bool workerCommitsSettled() const { return m_workerCommits->isSettled(); }
    // Has workers read back the rows they wrote in a table before they post their
    // commits; the rows come out of takeReadBackRows() once absorbed.
    void readBackWorkerRows(WorkerRowReadBack readBack) { m_workerCommits->setReadBack(std::move(readBack)); }
    // The rows workers read back since the last take, oldest first.
    QList<ReadBackRows> takeReadBackRows() { return std::exchange(m_readBackRows, {}); }
    // How often the commits of this connection and the absorbed ones stepped each
    // change counter (row of sync_table_versions by rowid) since the last take.
    QHash<qint64, int> takeCounterSteps() { return std::exchange(m_counterSteps, {}); }

Q_SIGNALS:
    // Once per commit that changed rows, the view or table names it touched, sorted.
    void tablesUpdated(const QStringList& tables);

private:
    SyncDatabase(std::unique_ptr<Connection> connection, const SyncSchema& schema);

    void installHooks();
    // What a row written in a physical table means here: the name reported for it
    // (none for the layer's own tables), the names its rowids are kept and reported
    // under, or a counter's step.
    struct WrittenTable
    {
        QByteArray physical;
        QString reported;
        QString captured;
        QString rowIdsReportedAs;
        bool countsSteps = false;
        std::optional<quint64> pendingInTransaction;
    };
    WrittenTable& writtenTable(const char* table);
    void onRowWritten(const char* table, qint64 rowId);
    void onCommit();
    void scheduleFlush();
    void flushCommitted();
    void reportWorkerCommit(const QStringList& tables);
    void postWorkerCommits();
    // Worker: reads back the rows its unposted commits wrote, if the window asks for them.
    void readBackUnposted();
    static int onWalCommitted(void* self, sqlite3* handle, const char* database, int pages);
    void checkpointIfDue();

    std::unique_ptr<Connection> m_connection;
    SyncSchema m_schema;
    QSet<QString> m_views;
    QHash<QString, QString> m_viewForStorage;
    QSet<QString> m_pending;
    RowChangeLog m_rowChanges;
    // Physical table (UTF-8) → the name its rowids are kept under.
    QHash<QByteArray, QString> m_capturedTables;
    std::vector<WrittenTable> m_writtenTables;
    QList<QStringList> m_committed;
    bool m_flushScheduled = false;
    QHash<qint64, int> m_pendingCounterSteps;
    QHash<qint64, int> m_counterSteps;
    // Primary: what workers report to it.
    std::shared_ptr<WorkerCommitMailbox> m_workerCommits = std::make_shared<WorkerCommitMailbox>();
    // Worker: where it reports, the synced tables whose rowids it reports (storage
    // name in UTF-8 -> view name), and its announced commits not yet posted.
    std::shared_ptr<WorkerCommitMailbox> m_reportTo;
    QHash<QByteArray, QString> m_reportedTables;
    QHash<QString, QSet<qint64>> m_pendingRowIds;
    QList<CommittedChanges> m_unposted;
    // Primary: the rows workers read back, not yet taken.
    QList<ReadBackRows> m_readBackRows;
    // Worker: the pages in the write-ahead log after its last commit.
    int m_walPages = 0;
};

} // namespace korvane

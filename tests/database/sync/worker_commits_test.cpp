#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_sql_functions.h"
#include "database/sync/table_change_watcher.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// The window's side of a file (its sync layer, watcher and lists) and a worker's
// sync layer beside it, both on this thread: the hand-over between them is the same.
struct WindowAndWorker
{
    WindowAndWorker()
        : sync(SyncDatabase::open(dir.path(), powerSyncSchema()))
        , connection(std::make_unique<QueryConnection>(*sync))
        , database(std::make_unique<KorvaneDatabase>(*connection))
    {
        database->connection();
        connection->changeWatcher().poll();
        sync->captureRowChanges(QStringLiteral("tasks"));
        cursor = sync->rowChanges().head(QStringLiteral("tasks"));
        worker = SyncDatabase::openWorker(dir.path(), powerSyncSchema(), sync->workerCommits());
    }

    void download(const QStringList& ids)
    {
        QList<DownloadedRow> rows;
        for (const QString& id : ids) {
            QJsonObject data;
            data.insert(QStringLiteral("title"), QString(QStringLiteral("С сервера ") + id));
            rows.append(DownloadedRow{QStringLiteral("tasks"), id, data});
        }
        worker->applyDownloadedRows(rows);
    }

    void writeLocally(const QString& id)
    {
        Statement(sync->connection(), QStringLiteral("INSERT INTO tasks (id, title) VALUES ('%1', 'Своя')").arg(id)).execute();
    }

    // Another process on the file: a bare connection with none of our hooks.
    void writeElsewhere(const QString& id)
    {
        Connection other(dir.path(), Connection::OpenMode::ReadWrite);
        installSyncFunctions(other);
        Statement(other, QStringLiteral("INSERT INTO tasks (id, title) VALUES ('%1', 'Чужая')").arg(id)).execute();
    }

    QSet<qint64> rowIdsOf(const QStringList& ids)
    {
        QSet<qint64> rowIds;
        for (const QString& id : ids) {
            Statement query(sync->connection(), QStringLiteral("SELECT rowid FROM sync_data__tasks WHERE id = ?1"));
            query.bind(1, id);
            if (query.step())
                rowIds.insert(query.integer(0));
        }
        return rowIds;
    }

    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> database;
    std::unique_ptr<SyncDatabase> worker;
    qint64 cursor = 0;
};

// The worker's commits must reach the window's in-memory copies row by row, as its
// own writes do; only a write of another process leaves the rows unknown.
TEST(WorkerCommitsTest, TheWindowLearnsTheRowsAWorkerWroteAndStillSpotsOtherWriters)
{
    struct Case
    {
        const char* name;
        std::function<void(WindowAndWorker&)> act;
        QStringList rowsTold;
        bool everything;
    };
    const Case cases[] = {
        {"a worker's download", [](WindowAndWorker& f) { f.download({QStringLiteral("a"), QStringLiteral("b")}); },
         {QStringLiteral("a"), QStringLiteral("b")}, false},
        {"a local write, then a download",
         [](WindowAndWorker& f) {
             f.writeLocally(QStringLiteral("own"));
             f.download({QStringLiteral("a")});
         },
         {QStringLiteral("own"), QStringLiteral("a")}, false},
        {"another process beside the worker",
         [](WindowAndWorker& f) {
             f.download({QStringLiteral("a")});
             f.writeElsewhere(QStringLiteral("x"));
         },
         {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowAndWorker f;
        QSignalSpy updated(f.sync.get(), &SyncDatabase::tablesUpdated);
        QSignalSpy foreign(&f.connection->changeWatcher(), &TableChangeWatcher::tablesChanged);
        c.act(f);
        test::drainEvents();
        f.connection->changeWatcher().poll();
        test::drainEvents();

        const RowChangeLog::Changes changes = f.sync->rowChanges().changesSince(QStringLiteral("tasks"), f.cursor);
        EXPECT_EQ(changes.everything, c.everything);
        if (!c.everything)
            EXPECT_EQ(changes.rowIds, f.rowIdsOf(c.rowsTold));
        EXPECT_EQ(foreign.size(), c.everything ? 1 : 0) << "only another process counts as a foreign writer";
        bool tasksReported = false;
        for (const QList<QVariant>& signal : std::as_const(updated))
            tasksReported = tasksReported || signal[0].toStringList().contains(QStringLiteral("tasks"));
        EXPECT_TRUE(tasksReported) << "the lists hear of the change either way";
    }
}

// Between the worker's commit and its hand-over the file already shows the change:
// a poll in that gap must wait for the hand-over, not take it for a foreign write.
TEST(WorkerCommitsTest, APollBeforeTheHandOverWaitsForIt)
{
    WindowAndWorker f;
    QSignalSpy foreign(&f.connection->changeWatcher(), &TableChangeWatcher::tablesChanged);
    f.download({QStringLiteral("a")});
    f.connection->changeWatcher().poll(); // the worker's event loop has not run yet
    EXPECT_EQ(foreign.size(), 0);

    test::drainEvents();
    f.connection->changeWatcher().poll();
    test::drainEvents();
    EXPECT_EQ(foreign.size(), 0);
    const RowChangeLog::Changes changes = f.sync->rowChanges().changesSince(QStringLiteral("tasks"), f.cursor);
    EXPECT_FALSE(changes.everything);
    EXPECT_EQ(changes.rowIds, f.rowIdsOf({QStringLiteral("a")}));

    // A worker that goes away hands over what it committed last.
    f.download({QStringLiteral("b")});
    f.worker.reset();
    test::drainEvents();
    f.connection->changeWatcher().poll();
    EXPECT_EQ(foreign.size(), 0);
    EXPECT_EQ(f.sync->rowChanges().changesSince(QStringLiteral("tasks"), f.cursor).rowIds,
              f.rowIdsOf({QStringLiteral("b")}));
}

} // namespace
} // namespace korvane

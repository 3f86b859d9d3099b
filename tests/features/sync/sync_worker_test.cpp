#include "database/daos/task_row_mirror.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_worker.h"
#include "database/sync/table_change_watcher.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/live_sync_status.h"
#include "support/sync_device.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QTimer>
#include <QUuid>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Device A syncs through a worker thread (as the app does), device B on its own
// thread; both are one user against a loopback backend started for the suite.
class SyncWorkerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        a = std::make_unique<SyncDevice>(*s_backend);
        b = std::make_unique<SyncDevice>(*s_backend);
        const QString email = QStringLiteral("u-%1@example.org").arg(tag);
        a->signUp(email);
        b->signIn(email);
        worker = std::make_unique<SyncWorker>(a->sync(), SyncDeviceOptions::fastSyncOptions());
    }

    void TearDown() override
    {
        worker.reset();
        b->disconnect();
    }

    QString id(int n) const { return tag + QStringLiteral("-") + QString::number(n); }

    void addTasks(SyncDevice& device, int from, int count, const QString& title = QStringLiteral("Задача"))
    {
        Transaction transaction(device.sync().connection());
        for (int n = from; n < from + count; ++n) {
            device.exec(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order,"
                                       " revision, created_at, updated_at) VALUES (?, ?, 4, 0, 0, ?, 0, 1000, 1000)"),
                        {id(n), QStringLiteral("%1 %2").arg(title).arg(n), qint64(n)});
        }
        transaction.commit();
    }

    static void rename(SyncDevice& device, const QString& taskId, const QString& title)
    {
        device.exec(QStringLiteral("UPDATE tasks SET title = ?, updated_at = updated_at + 1 WHERE id = ?"), {title, taskId});
    }

    static QString titleOf(SyncDevice& device, const QString& taskId)
    {
        Statement query(device.sync().connection(), QStringLiteral("SELECT title FROM tasks WHERE id = ?1"));
        query.bind(1, taskId);
        return query.step() ? query.text(0) : QString();
    }

    bool workerUploaded(int timeoutMs = 20000)
    {
        return SyncDevice::waitFor(
            [&] { return a->sync().pendingUploadCount() == 0 && worker->status().connected && !worker->status().uploading; },
            timeoutMs);
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    QString tag;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    std::unique_ptr<SyncWorker> worker;
};

// The worker is held in the middle of a large download (another connection keeps
// the write lock): the window's thread goes on turning its event loop and reading.
TEST_F(SyncWorkerTest, TheWindowKeepsTurningWhileTheWorkerIsHeldInADownload)
{
    // A first sync claims the file for the account, so that the held one opens its
    // stream and stops at the download itself.
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return worker->status().lastSyncedAt.has_value(); }));
    worker->disconnect();

    addTasks(*b, 0, 1500);
    b->connect();
    ASSERT_TRUE(b->waitUntilUploaded(30000));

    Connection holder(a->sync().path(), Connection::OpenMode::ReadWrite);
    holder.execute(QStringLiteral("BEGIN IMMEDIATE"));
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return worker->status().connected; }));

    int ticks = 0;
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        worker->triggerUpload();
        (void)worker->status();
    });
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();

    EXPECT_GE(ticks, 15);
    EXPECT_LT(longestGapMs, 400) << "the window's thread waited for the worker";
    EXPECT_EQ(a->count(QStringLiteral("tasks")), 0) << "the worker was held all along";

    holder.execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(SyncDevice::waitFor([&] { return a->count(QStringLiteral("tasks")) == 1500; }, 30000));
}

// A downloaded edit reaches the window's in-memory task copy as that one row, not
// as a full re-read.
TEST_F(SyncWorkerTest, ADownloadedEditReachesTheWindowsTaskCopyRowByRow)
{
    addTasks(*b, 0, 3);
    b->connect();
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return a->count(QStringLiteral("tasks")) == 3; }));

    TaskRowMirror mirror(a->db());
    mirror.catchUp();
    qint64 generation = mirror.generation();

    rename(*b, id(1), QStringLiteral("Купить хлеб"));
    ASSERT_TRUE(SyncDevice::waitFor([&] { return titleOf(*a, id(1)) == QStringLiteral("Купить хлеб"); }));
    // Past the watcher's next poll, which must not take the worker for a stranger.
    SyncDevice::waitFor([] { return false; }, 2 * TableChangeWatcher::kPollIntervalMs);
    a->db().queryConnection().changeWatcher().poll();
    drainEvents();

    mirror.catchUp();
    const TaskRowMirror::Changes changes = mirror.changesSince(generation);
    EXPECT_FALSE(changes.everything);
    EXPECT_EQ(changes.taskIds, QSet<QString>{id(1)});
    ASSERT_NE(mirror.find(id(1)), nullptr);
    EXPECT_EQ(mirror.find(id(1))->title(), QStringLiteral("Купить хлеб"));
}

// Local edits made while the other device's changes download are neither
// overwritten by the download nor lost: the gate holds the download back until
// they are up, and both devices end with the same rows.
TEST_F(SyncWorkerTest, LocalEditsDuringADownloadAreKept)
{
    addTasks(*b, 0, 1);
    b->connect();
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return a->count(QStringLiteral("tasks")) == 1; }));
    worker->disconnect();

    rename(*b, id(0), QStringLiteral("Правка с B"));
    addTasks(*b, 1, 800, QStringLiteral("С B"));
    ASSERT_TRUE(b->waitUntilUploaded(30000));

    rename(*a, id(0), QStringLiteral("Правка с A"));
    worker->connect(a->connector());
    addTasks(*a, 1000, 20, QStringLiteral("С A"));

    ASSERT_TRUE(SyncDevice::waitFor([&] { return a->count(QStringLiteral("tasks")) == 821; }, 30000));
    ASSERT_TRUE(workerUploaded());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == 821; }, 30000));
    EXPECT_EQ(titleOf(*a, id(0)), QStringLiteral("Правка с A"));
    EXPECT_TRUE(SyncDevice::waitFor([&] { return titleOf(*b, id(0)) == QStringLiteral("Правка с A"); }));
    EXPECT_EQ(a->titles(), b->titles());
}

// Counts the statements a connection runs that read or write the upload queue.
class QueueStatementCounter
{
public:
    explicit QueueStatementCounter(Connection& connection)
        : m_connection(connection)
    {
        sqlite3_trace_v2(m_connection.handle(), SQLITE_TRACE_STMT, &QueueStatementCounter::onStatement, this);
    }
    ~QueueStatementCounter() { sqlite3_trace_v2(m_connection.handle(), 0, nullptr, nullptr); }

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    static int onStatement(unsigned, void* self, void*, void* sql)
    {
        const QByteArray text(static_cast<const char*>(sql));
        if (text.contains("sync_crud") || text.contains("upload_queue_last_id"))
            ++static_cast<QueueStatementCounter*>(self)->m_count;
        return 0;
    }

    Connection& m_connection;
    int m_count = 0;
};

// While the worker uploads a queue of several batches with inserts, updates and
// deletes, the window's connection runs no statement on the queue: the worker
// reads, completes and counts it (for the window's sync status) on its own
// connection, and everything reaches the server.
TEST_F(SyncWorkerTest, TheWindowRunsNoQueueSqlWhileTheWorkerUploads)
{
    addTasks(*a, 0, 2500);
    rename(*a, id(7), QStringLiteral("Переименована"));
    a->exec(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {id(8)});
    addTasks(*a, 3000, 10);

    QueueStatementCounter counter(a->sync().connection());
    ASSERT_TRUE(a->sync().nextCrudBatch(1).has_value());
    ASSERT_GT(counter.count(), 0) << "the counter sees a read of the queue";
    counter.reset();
    LiveSyncStatus status(worker.get());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return status.pendingUploads() == 2512; }));

    // Done is read from another connection, so that the wait adds no queue SQL.
    Connection reader(a->sync().path(), Connection::OpenMode::ReadWrite);
    const auto queueEmpty = [&] {
        Statement query(reader, QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM sync_crud)"));
        return query.step() && query.integer(0) == 1;
    };
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor(
        [&] { return queueEmpty() && worker->status().connected && !worker->status().uploading; }, 60000));
    EXPECT_TRUE(SyncDevice::waitFor([&] { return status.pendingUploads() == 0; }));

    EXPECT_EQ(counter.count(), 0) << "the window's thread ran upload queue SQL";
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == 2509; }, 30000));
    EXPECT_EQ(titleOf(*b, id(7)), QStringLiteral("Переименована"));
    EXPECT_EQ(titleOf(*b, id(8)), QString());
    EXPECT_EQ(titleOf(*b, id(3009)), QStringLiteral("Задача 3009"));
}

// Writes made on the window while the worker uploads, and a sign-out in the middle
// of it, lose nothing: what the server has not taken stays queued and goes up with
// the next connection, after the entries before it.
TEST_F(SyncWorkerTest, WritesRacingTheUploadAndASignOutMidUploadLoseNothing)
{
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return worker->status().connected; }));
    addTasks(*a, 0, 2500);
    SyncDevice::waitFor([&] { return worker->status().uploading; }, 20000);
    addTasks(*a, 5000, 5, QStringLiteral("Во время выгрузки"));
    rename(*a, id(0), QStringLiteral("Последняя правка"));
    worker->disconnect();
    SyncDevice::waitFor([&] { return !worker->status().uploading; }, 20000);

    worker->connect(a->connector());
    ASSERT_TRUE(workerUploaded(30000));
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == 2505; }, 30000));
    EXPECT_TRUE(SyncDevice::waitFor([&] { return titleOf(*b, id(0)) == QStringLiteral("Последняя правка"); }));
    EXPECT_EQ(titleOf(*b, id(5004)), QStringLiteral("Во время выгрузки 5004"));
}

// A connector with no form for the worker's thread is still served: each of its
// calls runs on the window's thread, its uploads through the window's sync layer.
class WindowOnlyConnector : public SyncConnector
{
public:
    explicit WindowOnlyConnector(SyncConnector& inner)
        : m_inner(inner)
    {
    }

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override { return m_inner.fetchCredentials(); }
    QCoro::Task<> uploadData(SyncDatabase& database, std::stop_token stop) override
    {
        uploadThreads.insert(QThread::currentThread());
        uploadDatabases.insert(&database);
        co_await m_inner.uploadData(database, stop);
    }

    QSet<QThread*> uploadThreads;
    QSet<SyncDatabase*> uploadDatabases;

private:
    SyncConnector& m_inner;
};

TEST_F(SyncWorkerTest, AConnectorWithoutAWorkerFormRunsOnTheWindowsThread)
{
    WindowOnlyConnector connector(a->connector());
    addTasks(*a, 0, 20);
    worker->connect(connector);
    ASSERT_TRUE(workerUploaded());
    EXPECT_EQ(connector.uploadThreads, QSet<QThread*>{QThread::currentThread()});
    EXPECT_EQ(connector.uploadDatabases, QSet<SyncDatabase*>{&a->sync()});
    b->connect();
    EXPECT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == 20; }, 30000));
    worker.reset();
}

// The window may let go of a connector (its session rebuilt) before the worker has
// run the connect call queued for it: the worker never reaches back into it.
TEST_F(SyncWorkerTest, AConnectorLetGoBeforeTheWorkerConnectsIsNeverReachedInto)
{
    // The worker's thread is held until the connector is gone.
    QSemaphore release;
    auto* holder = new QObject;
    holder->moveToThread(&worker->thread());
    QMetaObject::invokeMethod(holder, [&release, holder] {
        release.acquire();
        holder->deleteLater();
    }, Qt::QueuedConnection);
    auto connector = std::make_unique<KorvaneConnector>(a->flaky());
    worker->connect(*connector);
    worker->disconnect();
    connector.reset();
    release.release();

    worker->connect(a->connector());
    addTasks(*a, 0, 5);
    EXPECT_TRUE(workerUploaded());
}

// Closing the worker mid-upload joins its thread; whatever the server has not
// taken stays queued and goes up with the next worker.
TEST_F(SyncWorkerTest, ClosingTheWorkerMidUploadKeepsWhatIsQueued)
{
    worker->connect(a->connector());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return worker->status().connected; }));
    addTasks(*a, 0, 300);
    SyncDevice::waitFor([&] { return worker->status().uploading; }, 20000);
    worker.reset();

    worker = std::make_unique<SyncWorker>(a->sync(), SyncDeviceOptions::fastSyncOptions());
    worker->connect(a->connector());
    ASSERT_TRUE(workerUploaded());
    b->connect();
    EXPECT_TRUE(SyncDevice::waitFor([&] { return b->count(QStringLiteral("tasks")) == 300; }, 30000));
}

} // namespace
} // namespace korvane::test

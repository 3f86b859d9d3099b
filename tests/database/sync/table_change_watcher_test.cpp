/*
 * Checks that writes made through other SQLite connections to the same file reach the live queries
 * and the tablesChanged signal. Each test writes through a second connection, calls poll() by
 * hand, and then looks at what the watcher reported or what a watched query now returns. The
 * polling connection's own writes are the counter-example: they must not trigger a report. The
 * fixture polls once before the test body, so later polls compare against a known state.
 */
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

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class TableChangeWatcherTest : public testing::Test
{
protected:
    TableChangeWatcherTest()
        : sync(SyncDatabase::open(dir.path(), powerSyncSchema()))
        , connection(std::make_unique<QueryConnection>(*sync))
        , database(std::make_unique<KorvaneDatabase>(*connection))
    {
        database->connection();
        connection->changeWatcher().poll(); // installs the counters for every table
    }

    static void write(Connection& connection, const QString& sql)
    {
        Statement(connection, sql).execute();
    }

    // Declaration order matters: each member is built from the one before it, and destruction runs
    // backwards, so the database goes before its connection, the connection before sync, and the
    // directory last.
    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> database;
};

TEST_F(TableChangeWatcherTest, WritesOfAWorkerConnectionReachTheLiveQueries)
{
    // The closure is run again when a poll reports a change to tasks, so the value read later is a
    // fresh query result and not a patched list.
    auto titles = database->watch<QStringList>({QStringLiteral("tasks")}, [this] {
        QStringList rows;
        database->customSelect(QStringLiteral("SELECT title FROM tasks ORDER BY title"), {},
                               [&rows](const Statement& row) { rows << row.text(0); });
        return rows;
    });
    // The first result arrives through the event loop; without draining it, the watch would have
    // no data yet.
    test::drainEvents();
    ASSERT_TRUE(titles->value().hasData());
    EXPECT_TRUE(titles->value().value().isEmpty());

    std::unique_ptr<Connection> worker = sync->openWorkerConnection();
    write(*worker, QStringLiteral("INSERT INTO tasks (id, title) VALUES ('w1', 'С рабочего соединения')"));
    connection->changeWatcher().poll();
    test::drainEvents();
    EXPECT_EQ(titles->value().value(), QStringList{QStringLiteral("С рабочего соединения")});
    // The count is asked of sync, not of the worker, so it proves that the queue entry is in the
    // shared file.
    EXPECT_EQ(sync->pendingUploadCount(), 1) << "a worker's write queues like any other";
}

TEST_F(TableChangeWatcherTest, AnotherProcessOnTheFileIsReportedByTable)
{
    QSignalSpy reported(&connection->changeWatcher(), &TableChangeWatcher::tablesChanged);
    // A bare connection stands for another process: it has none of our hooks.
    Connection other(dir.path(), Connection::OpenMode::ReadWrite);
    // SQLite functions are registered per connection, and the triggers behind the synced tables
    // call them. Without this the insert into labels would fail on the bare connection.
    installSyncFunctions(other);
    write(other, QStringLiteral("INSERT INTO settings (key, value, updated_at) VALUES ('theme_mode', 'dark', 0)"));
    write(other, QStringLiteral("INSERT INTO labels (id, name) VALUES ('l1', 'Дом')"));

    connection->changeWatcher().poll();
    // Two writes to two tables give one signal carrying both names. The list is compared in order:
    // labels comes first although settings was written first.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0][0].toStringList(), (QStringList{QStringLiteral("labels"), QStringLiteral("settings")}));

    connection->changeWatcher().poll();
    EXPECT_EQ(reported.size(), 1) << "nothing new, nothing reported";

    // This connection's own writes do not move data_version, so they wake nothing.
    write(sync->connection(), QStringLiteral("INSERT INTO labels (id, name) VALUES ('l2', 'Работа')"));
    connection->changeWatcher().poll();
    EXPECT_EQ(reported.size(), 1);
}

// What another process writes right after this connection opens, or together
// with a change of the schema, must still reach the lists.
TEST_F(TableChangeWatcherTest, WritesBeforeTheFirstPollAndBesideASchemaChangeAreReported)
{
    struct Case
    {
        const char* name;
        // True rebuilds the whole stack, so the poll under test is the first one on that
        // connection; false keeps the connection that has already polled.
        bool reopen;
        QString sql;
        QStringList reported;
    };
    // The order of the cases matters: the second runs on the connection the first one opened and
    // polled, with label l1 already in the file.
    const Case cases[] = {
        {"before the first poll", true, QStringLiteral("INSERT INTO labels (id, name) VALUES ('l1', 'Дом')"),
         {QStringLiteral("labels")}},
        {"beside a schema change", false,
         QStringLiteral("BEGIN; CREATE TABLE local_notes (body TEXT); INSERT INTO local_notes VALUES ('x');"
                        " INSERT INTO labels (id, name) VALUES ('l2', 'Работа'); COMMIT;"),
         {QStringLiteral("labels"), QStringLiteral("local_notes")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reopen) {
            // Torn down in reverse order of dependence, because each object was built on a
            // reference to the next. The database is not rebuilt, so it stays null for the rest of
            // this test.
            database.reset();
            connection.reset();
            sync.reset();
            sync = SyncDatabase::open(dir.path(), powerSyncSchema());
            connection = std::make_unique<QueryConnection>(*sync);
        }
        // Created after any reopening, since the watcher belongs to the new connection, and anew
        // for each case so that the signal count starts at zero.
        QSignalSpy reported(&connection->changeWatcher(), &TableChangeWatcher::tablesChanged);
        // A bare connection stands for another process.
        Connection other(dir.path(), Connection::OpenMode::ReadWrite);
        installSyncFunctions(other);
        // The second case holds several statements in one transaction, so the new table and both
        // rows become visible in a single commit and one poll has to report them together.
        other.execute(c.sql);

        connection->changeWatcher().poll();
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0][0].toStringList(), c.reported);
    }
}

} // namespace
} // namespace korvane

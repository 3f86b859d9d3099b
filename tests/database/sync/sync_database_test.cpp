/*
 * Checks the local sync store against real SQLite files: app writes go through views whose
 * triggers change the storage rows and queue entries for upload, while downloaded rows reach
 * storage without being queued. Most tests write SQL through the fixture's connection, then read
 * the queue, the stored rows or the tablesUpdated signal. Reports arrive from the event loop, so a
 * test drains events before it counts them. Queue entries stay until a batch is completed, which
 * is why many tests complete the setup's batch before the writes they judge. Later tests cover a
 * worker connection and its write-ahead log, reopening and schema changes, and the release of the
 * file on closing.
 */
#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace korvane {
namespace {

// Each test gets its own temporary file with the full app schema, so no rows or queue entries pass
// from one test to the next.
class SyncDatabaseTest : public testing::Test
{
protected:
    SyncDatabaseTest()
        : sync(SyncDatabase::open(dir.path(), powerSyncSchema()))
    {
    }

    // Prepares a fresh statement on the fixture's connection, binds the values by position (the
    // first is ?1) and returns the row count that execute() gives. The statement ends with the
    // call, so it cannot hold a read open over a later commit or close.
    qint64 run(const QString& sql, const QList<SqlValue>& values = {})
    {
        Statement statement(sync->connection(), sql);
        statement.bindAll(values);
        return statement.execute();
    }

    // Looks at the queue without emptying it: the batch is read but not completed, so a later
    // nextCrudBatch() returns the same entries. An empty queue yields no batch at all, which
    // becomes an empty list here. Queues longer than 1000 entries would be cut.
    QList<CrudEntry> queue()
    {
        const auto batch = sync->nextCrudBatch(1000);
        return batch ? batch->entries : QList<CrudEntry>{};
    }

    // Writes through the labels view, so each call also queues one PUT. Outside an explicit
    // Transaction it commits by itself and gets its own transaction id.
    void insertLabel(const QString& id, const QString& name)
    {
        run(QStringLiteral("INSERT INTO labels (id, name, color) VALUES (?1, ?2, '#ff0000')"), {id, name});
    }

    // Must stand before sync: members are built in this order and destroyed in reverse, so the
    // path exists before the file is opened and the database is closed before the directory goes.
    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync;
};

// The views are compared with the schema as sorted lists, so a missing, extra or misnamed view
// fails. A new SQLite file has user_version 0, and opening the sync layer must not claim that
// number for itself.
TEST_F(SyncDatabaseTest, NewFileHasOneViewPerSyncedTableAndLeavesUserVersionAlone)
{
    Statement views(sync->connection(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"));
    QStringList names;
    while (views.step())
        names << views.text(0);
    // The schema gives its tables in its own order while the query sorts by name, so this side is
    // sorted too.
    QStringList expected = powerSyncSchema().tableNames();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 19);

    Statement version(sync->connection(), QStringLiteral("PRAGMA user_version"));
    version.step();
    EXPECT_EQ(version.integer(0), 0);
}

// One insert, one update and one delete must leave three entries in that order. PUT carries the
// whole row, PATCH the changed column alone, DELETE no data.
TEST_F(SyncDatabaseTest, EachWriteQueuesOneEntryOfTheRightKind)
{
    insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    EXPECT_EQ(run(QStringLiteral("UPDATE labels SET name = 'Работа' WHERE id = 'l1'")), 1);
    EXPECT_EQ(run(QStringLiteral("DELETE FROM labels WHERE id = 'l1'")), 1);

    const QList<CrudEntry> entries = queue();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].op, CrudEntry::Op::Put);
    EXPECT_EQ(entries[0].table, QStringLiteral("labels"));
    EXPECT_EQ(entries[0].id, QStringLiteral("l1"));
    EXPECT_EQ(entries[0].data->value(QStringLiteral("name")).toString(), QStringLiteral("Дом"));
    // The insert did not name user_id, so its presence shows that columns left out of the
    // statement still travel in a PUT.
    EXPECT_TRUE(entries[0].data->contains(QStringLiteral("user_id")));
    EXPECT_EQ(entries[0].data->size(), 5) << "PUT carries every column but id";

    EXPECT_EQ(entries[1].op, CrudEntry::Op::Patch);
    EXPECT_EQ(*entries[1].data, (QJsonObject{{QStringLiteral("name"), QStringLiteral("Работа")}}));

    EXPECT_EQ(entries[2].op, CrudEntry::Op::Delete);
    EXPECT_FALSE(entries[2].data.has_value());
    // Client ids grow in the order of writing. Each of the three statements committed on its own,
    // so their transaction ids differ.
    EXPECT_LT(entries[0].clientId, entries[1].clientId);
    EXPECT_NE(entries[0].transactionId, entries[1].transactionId);
}

// The first two inserts run inside one explicit transaction and the third commits alone after it,
// so the id must be shared by a and b and change for c.
TEST_F(SyncDatabaseTest, WritesOfOneTransactionShareTheTransactionId)
{
    Transaction tx(sync->connection());
    insertLabel(QStringLiteral("a"), QStringLiteral("A"));
    insertLabel(QStringLiteral("b"), QStringLiteral("B"));
    tx.commit();
    insertLabel(QStringLiteral("c"), QStringLiteral("C"));
    const QList<CrudEntry> entries = queue();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].transactionId, entries[1].transactionId);
    EXPECT_NE(entries[1].transactionId, entries[2].transactionId);
}

// Three writes that change nothing must queue nothing, though their counts differ: the ignored
// insert and the delete of a missing row count 0, the update to the same value counts the 1 row it
// matched.
TEST_F(SyncDatabaseTest, NoOpWritesQueueNothing)
{
    insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    // Clears the setup's own PUT, so that whatever is queued later comes from the writes under
    // test. Dereferencing the batch relies on the insert above having queued something.
    sync->complete(*sync->nextCrudBatch());

    EXPECT_EQ(run(QStringLiteral("INSERT OR IGNORE INTO labels (id, name) VALUES ('l1', 'Другое')")), 0);
    EXPECT_EQ(run(QStringLiteral("UPDATE labels SET name = 'Дом' WHERE id = 'l1'")), 1) << "rows matched count, as for tables";
    EXPECT_EQ(run(QStringLiteral("DELETE FROM labels WHERE id = 'missing'")), 0);
    EXPECT_TRUE(queue().isEmpty());

    // The ignored insert carried another name, so the old one still standing shows it did not
    // overwrite the row.
    Statement name(sync->connection(), QStringLiteral("SELECT name FROM labels WHERE id = 'l1'"));
    ASSERT_TRUE(name.step());
    EXPECT_EQ(name.text(0), QStringLiteral("Дом"));
}

// A row that one statement writes without changing ends its own trigger only:
// the rows after it are still written and queued, each under its own id.
TEST_F(SyncDatabaseTest, RowsLeftUnchangedInAStatementDoNotStopTheRowsAfterThem)
{
    for (const char* id : {"a", "b", "c", "d"})
        insertLabel(QString::fromLatin1(id), QStringLiteral("Дом"));
    // Gives b the value that the first case writes to a, b and c, so b is the unchanged row in the
    // middle of that statement. The queue is then emptied.
    run(QStringLiteral("UPDATE labels SET name = 'Работа' WHERE id = 'b'"));
    sync->complete(*sync->nextCrudBatch());

    // The count and the queue are checked apart: an update counts every row it matches, while only
    // changed rows are queued.
    struct Case
    {
        const char* name;
        QString sql;
        qint64 counted;
        QStringList queuedRows;
    };
    // The cases build on one another. The update matches three rows but changes only a and c; the
    // insert adds e and f and skips d; the delete then removes a and the e just added, while
    // 'missing' counts for nothing.
    const QList<Case> cases{
        {"an update", QStringLiteral("UPDATE labels SET name = 'Работа' WHERE id IN ('a', 'b', 'c')"), 3,
         {QStringLiteral("a"), QStringLiteral("c")}},
        {"an insert that skips a row already there",
         QStringLiteral("INSERT OR IGNORE INTO labels (id, name) VALUES ('e', 'Е'), ('d', 'Другое'), ('f', 'Ф')"), 2,
         {QStringLiteral("e"), QStringLiteral("f")}},
        {"a delete", QStringLiteral("DELETE FROM labels WHERE id IN ('a', 'missing', 'e')"), 2,
         {QStringLiteral("a"), QStringLiteral("e")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.sql), c.counted) << c.name;
        const QList<CrudEntry> entries = queue();
        QStringList rows;
        for (const CrudEntry& entry : entries)
            rows << entry.id;
        // The order in which SQLite visits the rows of one statement is not promised, so ids are
        // compared sorted.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.queuedRows) << c.name;
        // Entries of one statement have consecutive client ids, and their shared transaction id is
        // the client id of the first. With entries 10 and 11, both carry transaction id 10. A
        // skipped row must not leave a gap.
        for (int i = 1; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].clientId, entries[i - 1].clientId + 1) << c.name;
            EXPECT_EQ(entries[i].transactionId, entries[0].clientId) << c.name;
        }
        // Leaves the queue empty for the next case. The check comes first because an empty queue
        // gives no batch to dereference.
        if (!entries.isEmpty())
            sync->complete(*sync->nextCrudBatch());
    }
}

// A refused statement inside a transaction takes back only its own writes.
TEST_F(SyncDatabaseTest, ANewIdIsRefusedAndTheTransactionGoesOn)
{
    insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    sync->complete(*sync->nextCrudBatch());
    // The colour change comes before the refused statements in the same transaction, so it can
    // show whether a refusal undoes more than its own writes.
    Transaction transaction(sync->connection());
    run(QStringLiteral("UPDATE labels SET color = '#000000' WHERE id = 'l1'"));
    // The second form also sets the name, so a refusal that came after part of the row was written
    // would show as a changed name below.
    for (const char* set : {"id = 'l2'", "id = 'l2', name = 'Работа'"})
        EXPECT_THROW(run(QStringLiteral("UPDATE labels SET %1 WHERE id = 'l1'").arg(QLatin1String(set))), DatabaseError) << set;
    transaction.commit();

    Statement stored(sync->connection(), QStringLiteral("SELECT id || '|' || name || '|' || color FROM labels"));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0), QStringLiteral("l1|Дом|#000000"));
    EXPECT_FALSE(stored.step());
    // One entry with the colour alone: the refused updates left nothing in the queue, and the
    // write before them was still committed.
    const QList<CrudEntry> entries = queue();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(*entries[0].data, (QJsonObject{{QStringLiteral("color"), QStringLiteral("#000000")}}));
}

// SQLite's own change counter leaves out rows handled by INSTEAD OF triggers, so a view's counts
// need their own check. Of n0 to n4 the update matches three rows and the delete takes all but n0,
// hence 4.
TEST_F(SyncDatabaseTest, ChangedRowCountsThroughViews)
{
    for (int i = 0; i < 5; ++i)
        insertLabel(QStringLiteral("l%1").arg(i), QStringLiteral("n%1").arg(i));
    EXPECT_EQ(run(QStringLiteral("UPDATE labels SET color = '#000000' WHERE name IN ('n1', 'n2', 'n3')")), 3);
    EXPECT_EQ(run(QStringLiteral("DELETE FROM labels WHERE name <> 'n0'")), 4);
}

// The transaction leaves its scope without commit(), which must take back the row, its queue entry
// and the pending report together.
TEST_F(SyncDatabaseTest, RollbackQueuesAndReportsNothing)
{
    QSignalSpy reports(sync.get(), &SyncDatabase::tablesUpdated);
    {
        Transaction tx(sync->connection());
        insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    }
    // Without this the count of 0 would prove nothing, since a report waits for the event loop
    // even after a real commit.
    test::drainEvents();
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(reports.count(), 0);
}

// Two writes to tasks and one to labels in a single commit must give one signal, with each view
// named once and the names sorted. The storage tables' own names must not appear.
TEST_F(SyncDatabaseTest, ReportsViewNamesOncePerCommit)
{
    QSignalSpy reports(sync.get(), &SyncDatabase::tablesUpdated);
    {
        Transaction tx(sync->connection());
        insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
        run(QStringLiteral("INSERT INTO tasks (id, title) VALUES ('t1', 'Купить')"));
        run(QStringLiteral("UPDATE tasks SET title = 'Купить хлеб'"));
        tx.commit();
    }
    EXPECT_EQ(reports.count(), 0) << "reported from the event loop, never inside the commit";
    test::drainEvents();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toStringList(), (QStringList{QStringLiteral("labels"), QStringLiteral("tasks")}));
}

// Six entries pass through in two batches. The first takes l0 and l1 of five; one more is written
// before it is completed, so 6 - 2 = 4 remain, and the second batch holds l2 to late with nothing
// after it.
TEST_F(SyncDatabaseTest, BatchesAreOldestFirstAndCompleteRemovesExactlyThem)
{
    for (int i = 0; i < 5; ++i)
        insertLabel(QStringLiteral("l%1").arg(i), QStringLiteral("n"));
    const auto first = sync->nextCrudBatch(2);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->hasMore);
    EXPECT_EQ(first->entries[0].id, QStringLiteral("l0"));
    EXPECT_EQ(first->entries[1].id, QStringLiteral("l1"));

    insertLabel(QStringLiteral("late"), QStringLiteral("n")); // written while the batch uploads
    // Completing must remove the batch's own entries and no others: clearing the whole queue here
    // would lose the entry written after the batch was read.
    sync->complete(*first);
    EXPECT_EQ(sync->pendingUploadCount(), 4);
    const auto rest = sync->nextCrudBatch(10);
    ASSERT_TRUE(rest);
    EXPECT_FALSE(rest->hasMore);
    EXPECT_EQ(rest->entries.first().id, QStringLiteral("l2"));
    EXPECT_EQ(rest->entries.last().id, QStringLiteral("late"));
    sync->complete(*rest);
    EXPECT_FALSE(sync->nextCrudBatch());
}

// Downloaded rows came from the server, so queuing them would send them straight back. The views
// that show them still have to be told.
TEST_F(SyncDatabaseTest, DownloadedRowsQueueNothingButAreReported)
{
    QSignalSpy reports(sync.get(), &SyncDatabase::tablesUpdated);
    // Four kinds of row in one call: a row with some columns, a new row, the same row deleted (no
    // data), and a row for a table the schema lacks, which is passed over without failing the
    // others.
    sync->applyDownloadedRows({
        {QStringLiteral("tasks"), QStringLiteral("t1"),
         QJsonObject{{QStringLiteral("title"), QStringLiteral("С сервера")}, {QStringLiteral("priority"), 2},
                     {QStringLiteral("is_completed"), false}}},
        {QStringLiteral("projects"), QStringLiteral("p1"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Дом")}}},
        {QStringLiteral("projects"), QStringLiteral("p1"), std::nullopt},
        {QStringLiteral("no_such_table"), QStringLiteral("x"), QJsonObject{}},
    });
    EXPECT_TRUE(queue().isEmpty());

    Statement task(sync->connection(), QStringLiteral("SELECT title, priority, is_completed, note FROM tasks WHERE id = 't1'"));
    ASSERT_TRUE(task.step());
    EXPECT_EQ(task.text(0), QStringLiteral("С сервера"));
    // JSON false is stored as the integer 0, and a column the download does not mention, such as
    // note, stays NULL.
    EXPECT_EQ(task.value(1), SqlValue(qint64(2)));
    EXPECT_EQ(task.value(2), SqlValue(qint64(0)));
    EXPECT_TRUE(task.isNull(3));

    test::drainEvents();
    ASSERT_EQ(reports.count(), 1);
    // projects is named although its one row was written and deleted again in the same call. The
    // unknown table is not named.
    EXPECT_EQ(reports.at(0).at(0).toStringList(), (QStringList{QStringLiteral("projects"), QStringLiteral("tasks")}));
}

// Rows downloaded as the sync client writes a checkpoint's rows: a query yielding
// each row's id and JSON data, NULL for a row deleted.
class DownloadFromRowQueryTest : public SyncDatabaseTest
{
protected:
    // Leaves priority at 2 unless a case sets it, which is why many expected strings below end in
    // "/2".
    static QJsonObject task(const QString& title, int dueDate, int priority = 2)
    {
        return QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("due_date"), dueDate}, {QStringLiteral("priority"), priority}};
    }

    // Packs the rows into one JSON array and lets json_each unfold it, so SQL sees them in list
    // order; the cases that send an id twice depend on that. A null QJsonValue becomes JSON null,
    // which json_extract returns as SQL NULL, and so marks a deletion.
    void download(const QList<std::pair<QString, QJsonValue>>& rows)
    {
        QJsonArray array;
        for (const auto& [id, data] : rows)
            array.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("data"), data}});
        sync->applyDownloadedRowsFrom(QStringLiteral("tasks"),
                                      QStringLiteral("SELECT json_extract(value, '$.id') AS row_id, json_extract(value, '$.data') AS data"
                                                     " FROM json_each(?1)"),
                                      {QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))});
    }

    // id -> "rowid title/due_date/priority" of every stored task.
    QMap<QString, QString> stored()
    {
        QMap<QString, QString> rows;
        // Reads the storage table and not the view, because the rowid is part of what is compared.
        // Joining with || gives NULL if any part is NULL, so this fits only rows that have all
        // three columns set, as task() builds them.
        Statement query(sync->connection(),
                        QStringLiteral("SELECT id, rowid || ' ' || title || '/' || due_date || '/' || priority FROM sync_data__tasks"));
        while (query.step())
            rows.insert(query.text(0), query.text(1));
        return rows;
    }

    // Returns 0 when the id is not stored; callers must check for that before they take the number
    // as a rowid.
    qint64 rowIdOf(const QString& id)
    {
        Statement query(sync->connection(), QStringLiteral("SELECT rowid FROM sync_data__tasks WHERE id = ?1"));
        query.bind(1, id);
        return query.step() ? query.integer(0) : 0;
    }

    // SQLite answers with the single row "ok" for a sound file, and with a description of the
    // damage otherwise, so the first row is enough to compare.
    QString integrity()
    {
        Statement check(sync->connection(), QStringLiteral("PRAGMA integrity_check"));
        return check.step() ? check.text(0) : QString();
    }
};

// A row that stands already is written where it stands, whichever of its columns
// changed, indexed or not; the file's indexes follow it, and a row sent as it stands
// is not written at all.
TEST_F(DownloadFromRowQueryTest, RowsThatStandAlreadyAreUpdatedUnderTheirRowid)
{
    download({{QStringLiteral("t1"), task(QStringLiteral("Один"), 5)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 5)},
              {QStringLiteral("t3"), task(QStringLiteral("Три"), 5)}});
    // These rowids are kept for the whole test. Replacing a row by delete and insert would
    // normally give it a new one: with rows 1 to 3, t1 would come back as 4.
    const qint64 first = rowIdOf(QStringLiteral("t1"));
    const qint64 second = rowIdOf(QStringLiteral("t2"));
    ASSERT_NE(first, 0);
    // Delivers the report of the setup download before the spy is attached, so it is not counted
    // for the first case.
    test::drainEvents();
    QSignalSpy reports(sync.get(), &SyncDatabase::tablesUpdated);

    struct Case
    {
        const char* name;
        QList<std::pair<QString, QJsonValue>> rows;
        // "title/due_date/priority" of t1 and t2 afterwards; empty for a row deleted.
        QString t1;
        QString t2;
        bool reported = true;
    };
    const std::vector<Case> cases{
        {"a column no index names", {{QStringLiteral("t1"), task(QStringLiteral("Один*"), 5)}}, QStringLiteral("Один*/5/2"),
         QStringLiteral("Два/5/2")},
        {"indexed columns", {{QStringLiteral("t1"), task(QStringLiteral("Один*"), 9, 4)}}, QStringLiteral("Один*/9/4"),
         QStringLiteral("Два/5/2")},
        {"rows as they stand", {{QStringLiteral("t1"), task(QStringLiteral("Один*"), 9, 4)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 5)}},
         QStringLiteral("Один*/9/4"), QStringLiteral("Два/5/2"), false},
        {"one row changed among rows as they stand",
         {{QStringLiteral("t1"), task(QStringLiteral("Один*"), 9, 4)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 7)}},
         QStringLiteral("Один*/9/4"), QStringLiteral("Два/7/2")},
        {"different columns in different rows",
         {{QStringLiteral("t1"), task(QStringLiteral("Один"), 9, 4)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 7, 1)}},
         QStringLiteral("Один/9/4"), QStringLiteral("Два/7/1")},
        {"an id sent twice: the later row", {{QStringLiteral("t2"), task(QStringLiteral("Раз"), 1)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 3)}},
         QStringLiteral("Один/9/4"), QStringLiteral("Два/3/2")},
        {"a new row, an edit and a deletion",
         {{QStringLiteral("t4"), task(QStringLiteral("Четыре"), 1)}, {QStringLiteral("t1"), task(QStringLiteral("Один"), 2, 4)},
          {QStringLiteral("t3"), QJsonValue()}},
         QStringLiteral("Один/2/4"), QStringLiteral("Два/3/2")},
        {"an id removed, then sent as it stands: the later row",
         {{QStringLiteral("t4"), QJsonValue()}, {QStringLiteral("t4"), task(QStringLiteral("Четыре"), 1)}}, QStringLiteral("Один/2/4"),
         QStringLiteral("Два/3/2"), false},
        {"an id sent, then removed: the later row",
         {{QStringLiteral("t3"), task(QStringLiteral("Три"), 5)}, {QStringLiteral("t3"), QJsonValue()}}, QStringLiteral("Один/2/4"),
         QStringLiteral("Два/3/2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        download(c.rows);
        test::drainEvents();
        const QMap<QString, QString> rows = stored();
        EXPECT_EQ(rows.value(QStringLiteral("t1")), QStringLiteral("%1 %2").arg(first).arg(c.t1));
        EXPECT_EQ(rows.value(QStringLiteral("t2")), QStringLiteral("%1 %2").arg(second).arg(c.t2));
        EXPECT_EQ(reports.count(), c.reported ? 1 : 0);
        // The check also compares index entries with the table rows, so an index left behind by an
        // update shows up here.
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
    }
    EXPECT_FALSE(stored().contains(QStringLiteral("t3")));
    // t4 was inserted during the cases, so its rowid is not fixed in advance and only the part
    // after it is compared.
    EXPECT_TRUE(stored().value(QStringLiteral("t4")).endsWith(QStringLiteral(" Четыре/1/2")));
    // The index on the due date finds the rows by their new dates.
    Statement byDate(sync->connection(), QStringLiteral("SELECT id FROM sync_data__tasks WHERE due_date = 2"));
    ASSERT_TRUE(byDate.step());
    EXPECT_EQ(byDate.text(0), QStringLiteral("t1"));
    // None of the downloads above, whether edits, new rows or deletions, may appear as a local
    // change to upload.
    EXPECT_TRUE(queue().isEmpty());
}

// Every statement a download runs reaches the stored rows by their id: none reads the
// whole table, so a download costs the same in a table of any size.
TEST_F(DownloadFromRowQueryTest, EachStatementFindsTheStoredRowsByTheirId)
{
    download({{QStringLiteral("t1"), task(QStringLiteral("Один"), 5)}, {QStringLiteral("t2"), task(QStringLiteral("Два"), 5)}});
    QStringList statements;
    // Called by SQLite as each statement starts. sqlite3_sql() gives the text with its
    // placeholders rather than the bound values, so the same text can be prepared again below. The
    // context is the list above, which must outlive the tracing.
    const auto traced = [](unsigned, void* context, void* statement, void*) {
        static_cast<QStringList*>(context)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))));
        return 0;
    };
    sqlite3_trace_v2(sync->connection().handle(), SQLITE_TRACE_STMT, traced, &statements);
    // An edit, a deletion and a new row together, so that one download runs the statements for all
    // three.
    download({{QStringLiteral("t1"), task(QStringLiteral("Один*"), 6)}, {QStringLiteral("t2"), QJsonValue()},
              {QStringLiteral("t5"), task(QStringLiteral("Пять"), 1)}});
    // Tracing ends before the plans are read: otherwise each EXPLAIN would append to the list
    // while the loop walks over it.
    sqlite3_trace_v2(sync->connection().handle(), 0, nullptr, nullptr);
    int planned = 0;
    for (const QString& sql : std::as_const(statements)) {
        // Skips what does not touch the stored tasks, as well as CREATE statements and comment
        // lines, which hold no lookup to judge.
        if (!sql.contains(QStringLiteral("sync_data__tasks")) || sql.startsWith(QStringLiteral("CREATE")) || sql.startsWith(QStringLiteral("--")))
            continue;
        ++planned;
        SCOPED_TRACE(sql.toStdString());
        // EXPLAIN QUERY PLAN describes the statement without running it, so the placeholders may
        // stay unbound and no row is written twice. The readable step is in the fourth column,
        // index 3.
        Statement plan(sync->connection(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList steps;
        while (plan.step())
            steps << plan.text(3);
        for (const QString& step : std::as_const(steps)) {
            // A step that begins with SCAN walks a whole table, while a lookup by key or index
            // begins with SEARCH. The trailing space and the exact match keep other names starting
            // with t from being caught.
            EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN sync_data__tasks")) || step.startsWith(QStringLiteral("SCAN t ")) ||
                         step == QStringLiteral("SCAN t"))
                << steps.join(QLatin1Char('\n')).toStdString();
        }
    }
    // The look for changed columns, the write and the deletion at least.
    EXPECT_GE(planned, 3);
}

// A worker's large commit is handed to the window before the worker copies its
// write-ahead log into the file: the copy is not part of the commit the window waits
// for, and it still happens, so the log does not grow without end.
TEST_F(SyncDatabaseTest, AWorkerCopiesItsLogIntoTheFileAfterTheWindowIsTold)
{
    // The worker has its own connection to the same file and is given the window's
    // workerCommits(), so its commit is expected to come out as a signal of sync, where the spy
    // listens.
    const std::unique_ptr<SyncDatabase> worker = SyncDatabase::openWorker(sync->path(), powerSyncSchema(), sync->workerCommits());
    QList<DownloadedRow> rows;
    // Well over the thousand pages of log at which the copy is due.
    for (int i = 0; i < 2000; ++i)
        rows.append({QStringLiteral("tasks"), QStringLiteral("t%1").arg(i),
                     QJsonObject{{QStringLiteral("title"), QStringLiteral("Задача %1").arg(i)}, {QStringLiteral("note"), QString(3000, QLatin1Char('x'))}}});
    test::drainEvents();
    QSignalSpy reports(sync.get(), &SyncDatabase::tablesUpdated);
    // This is the size of the main file; pages still in the write-ahead log are not part of it.
    // QFileInfo caches what it reads, so each measurement makes a new one.
    const qint64 fileBefore = QFileInfo(sync->path()).size();

    worker->applyDownloadedRows(rows);
    EXPECT_EQ(QFileInfo(sync->path()).size(), fileBefore) << "the log was copied inside the commit";

    test::drainEvents();
    EXPECT_EQ(reports.count(), 1);
    // 2000 notes of 3000 characters are 6,000,000 bytes, so growth beyond that means the rows
    // themselves have reached the file.
    EXPECT_GT(QFileInfo(sync->path()).size(), fileBefore + 2000 * 3000);
}

// Downloads that each write many pages, one after another, as a sync does: the log
// never grows past the size the worker keeps its file at. Past that, each time the log
// starts over, the commit that starts it cuts the file back, and the next commit grows
// it again.
TEST_F(SyncDatabaseTest, AWorkersLogStaysWithinItsKeptSizeAcrossLargeDownloads)
{
    // About a page per task, so that each download writes some 800 pages of log.
    constexpr int kTasks = 800;
    // Makes each row nearly fill a page of 4096 bytes, SQLite's default size.
    const QString note(3000, QLatin1Char('x'));
    const auto download = [&](const QString& title) {
        QList<DownloadedRow> rows;
        for (int i = 0; i < kTasks; ++i)
            rows.append({QStringLiteral("tasks"), QStringLiteral("t%1").arg(i),
                         QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("note"), note}}});
        return rows;
    };
    // Stores the tasks once beforehand, so every measured download rewrites the same 800 rows
    // instead of inserting them. The truncating checkpoint then cuts the log to zero bytes, which
    // gives a known start.
    sync->applyDownloadedRows(download(QStringLiteral("Задача")));
    run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const std::unique_ptr<SyncDatabase> worker = SyncDatabase::openWorker(sync->path(), powerSyncSchema(), sync->workerCommits());
    // The limit belongs to a connection, so it is read from the worker's and not the window's.
    // SQLite uses -1 for no limit, which the assertion below rules out.
    Statement limit(worker->connection(), QStringLiteral("PRAGMA journal_size_limit"));
    ASSERT_TRUE(limit.step());
    const qint64 keptLogSize = limit.integer(0);
    ASSERT_GT(keptLogSize, 0);
    const QString log = sync->path() + QStringLiteral("-wal");
    // Each round has a new title because a row sent as it stands is not written at all; repeating
    // one title would add next to nothing to the log.
    for (const QString& title : {QStringLiteral("Задача А"), QStringLiteral("Задача Б"), QStringLiteral("Задача В")}) {
        SCOPED_TRACE(title.toStdString());
        worker->applyDownloadedRows(download(title));
        // Measured before events are drained, while the log still holds the download just
        // committed. The drain that follows lets the worker do its copying, so the next round can
        // start the log over.
        EXPECT_LE(QFileInfo(log).size(), keptLogSize);
        test::drainEvents();
    }
    // Shows that the last download was really stored, so a short log cannot come from writes that
    // never happened.
    Statement titles(sync->connection(), QStringLiteral("SELECT count(*) FROM tasks WHERE title = 'Задача В'"));
    ASSERT_TRUE(titles.step());
    EXPECT_EQ(titles.integer(0), kTasks);
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold: passing through one
// would store ...992. The largest and smallest 64-bit integers mark the ends of the range, and
// 0.30000000000000004 needs all 17 digits.
TEST_F(SyncDatabaseTest, DownloadedNumbersAreStoredExactly)
{
    const QByteArray json = R"({"title":"Большие числа","priority":9007199254740993,"sort_order":9223372036854775807,)"
                            R"("revision":-9223372036854775808,"fee_amount":0.30000000000000004,"is_completed":2.0})";
    sync->applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("t1"), QJsonDocument::fromJson(json).object()}});

    // typeof() is asked for as well because reading a column as an integer converts a stored real
    // without complaint. So 2.0 sent for an integer column must really be stored as the integer 2.
    Statement task(sync->connection(), QStringLiteral(
        "SELECT priority, typeof(priority), sort_order, typeof(sort_order), revision, fee_amount, typeof(fee_amount),"
        " is_completed, typeof(is_completed) FROM tasks WHERE id = 't1'"));
    ASSERT_TRUE(task.step());
    EXPECT_EQ(task.integer(0), Q_INT64_C(9007199254740993));
    EXPECT_EQ(task.text(1), QStringLiteral("integer"));
    EXPECT_EQ(task.integer(2), std::numeric_limits<qint64>::max());
    EXPECT_EQ(task.text(3), QStringLiteral("integer"));
    EXPECT_EQ(task.integer(4), std::numeric_limits<qint64>::min());
    EXPECT_EQ(task.value(5).toReal(), 0.30000000000000004);
    EXPECT_EQ(task.text(6), QStringLiteral("real"));
    EXPECT_EQ(task.integer(7), 2);
    EXPECT_EQ(task.text(8), QStringLiteral("integer"));
}

// The queue keeps data as JSON text, so a real written with 15 digits would come back as another
// number: 0.30000000000000004 would turn into 0.3. Both the text and the value parsed from it are
// checked.
TEST_F(SyncDatabaseTest, QueuedRealsKeepEveryDigit)
{
    const double target = 0.30000000000000004;
    run(QStringLiteral("INSERT INTO habits (id, name, target) VALUES ('h1', 'Вода', ?1)"), {target});
    run(QStringLiteral("UPDATE habits SET target = ?1 WHERE id = 'h1'"), {1.0 / 3.0});
    run(QStringLiteral("UPDATE habits SET target = NULL, name = 'Чай' WHERE id = 'h1'"));

    Statement data(sync->connection(), QStringLiteral("SELECT data FROM sync_crud ORDER BY id"));
    ASSERT_TRUE(data.step());
    EXPECT_TRUE(data.text(0).contains(QStringLiteral(R"("target":0.30000000000000004)"))) << data.text(0).toStdString();
    ASSERT_TRUE(data.step());
    EXPECT_EQ(data.text(0), QStringLiteral(R"({"target":0.3333333333333333})"));
    ASSERT_TRUE(data.step());
    // The update names target before name, but the patch lists them in column order. A column set
    // to NULL is sent as null and not left out.
    EXPECT_EQ(data.text(0), QStringLiteral(R"({"name":"Чай","target":null})"));

    const QList<CrudEntry> entries = queue();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].data->value(QStringLiteral("target")).toDouble(), target);
    EXPECT_EQ(entries[0].data->value(QStringLiteral("name")).toString(), QStringLiteral("Вода"));
    EXPECT_EQ(entries[1].data->value(QStringLiteral("target")).toDouble(), 1.0 / 3.0);
}

// JSON has no way to write infinity, so such a value could be stored but never uploaded; the
// statement must fail as a whole. NaN is a different matter, since SQLite turns a bound NaN into
// NULL.
TEST_F(SyncDatabaseTest, ANonFiniteNumberIsNeitherStoredNorQueued)
{
    run(QStringLiteral("INSERT INTO habits (id, name, target) VALUES ('h1', 'Вода', 1.5)"));
    const qint64 queued = sync->pendingUploadCount();
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(run(QStringLiteral("UPDATE habits SET target = ?1 WHERE id = 'h1'"), {bad}), DatabaseError);
        EXPECT_THROW(run(QStringLiteral("INSERT INTO habits (id, name, target) VALUES ('h2', 'Сон', ?1)"), {bad}),
                     DatabaseError);
    }
    EXPECT_EQ(sync->pendingUploadCount(), queued);
    // Joins all rows into one string, so "h1=1.5" shows at once that h1 kept its value and that h2
    // was never added.
    Statement rows(sync->connection(), QStringLiteral("SELECT group_concat(id || '=' || target) FROM habits"));
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), QStringLiteral("h1=1.5"));
}

// A bad entry must not be skipped or dropped, since the local change it stands for would then be
// lost without notice. Reading the batch throws and the queue stays as it was.
TEST_F(SyncDatabaseTest, AnUnreadableQueueEntryStopsTheUploadAndStays)
{
    struct Case
    {
        const char* name;
        const char* op;
        const char* data;
    };
    // The first two have a known operation with unusable data, the third has good data under an
    // unknown operation, so each case fails for one reason.
    const QList<Case> cases{
        {"not JSON", "PATCH", R"({"value":Inf})"},
        {"not an object", "PUT", "[1,2]"},
        {"unknown operation", "MERGE", R"({"name":"x"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the bad entry of the case before, which would otherwise stop this one too and
        // raise the count.
        run(QStringLiteral("DELETE FROM sync_crud"));
        // Puts a readable entry ahead of the bad one. The call must still throw instead of
        // returning the good part, and both entries must remain, hence the count of 2.
        insertLabel(QString::fromUtf8(c.name), QStringLiteral("Дом"));
        run(QStringLiteral("INSERT INTO sync_crud (tx_id, op, table_name, row_id, data) VALUES (99, ?1, 'habits', 'h1', ?2)"),
            {QString::fromUtf8(c.op), QString::fromUtf8(c.data)});
        EXPECT_THROW(sync->nextCrudBatch(), DatabaseError);
        EXPECT_EQ(sync->pendingUploadCount(), 2) << "the entry is kept";
    }
}

TEST_F(SyncDatabaseTest, AFileOfTheEarlierLayerGetsItsTriggersRebuilt)
{
    // As an earlier build left it: the same schema, triggers that queue reals short.
    run(QStringLiteral("DROP TRIGGER sync_update__habits"));
    run(QStringLiteral("CREATE TRIGGER sync_update__habits INSTEAD OF UPDATE ON habits FOR EACH ROW BEGIN "
                       "UPDATE sync_data__habits SET target = NEW.target WHERE id = OLD.id; "
                       "INSERT INTO sync_crud (tx_id, op, table_name, row_id, data) "
                       "SELECT sync_tx_id(), 'PATCH', 'habits', OLD.id, json_object('target', NEW.target); END"));
    // The stored version is what tells the next opening that the triggers are out of date; the
    // table schema itself has not changed.
    run(QStringLiteral("UPDATE sync_meta SET value = '1' WHERE key = 'layer_version'"));
    // Closes the file first. Assigning directly would open the new database while the old
    // connection was still alive.
    sync.reset();
    sync = SyncDatabase::open(dir.path(), powerSyncSchema());

    run(QStringLiteral("INSERT INTO habits (id, name, target) VALUES ('h1', 'Вода', 1)"));
    run(QStringLiteral("UPDATE habits SET target = ?1 WHERE id = 'h1'"), {0.1 + 0.2});
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so a real queued short, as 0.3, would fail
    // here. last() is the update's entry, after the PUT of the insert.
    EXPECT_EQ(queue().last().data->value(QStringLiteral("target")).toDouble(), 0.1 + 0.2);
}

// After a close and reopen the row, its queue entry and the write path must all be there. The
// second insert raises the count from 1 to 2, which shows that the triggers still queue.
TEST_F(SyncDatabaseTest, ReopeningKeepsRowsQueueAndViews)
{
    insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    sync.reset();
    sync = SyncDatabase::open(dir.path(), powerSyncSchema());
    Statement label(sync->connection(), QStringLiteral("SELECT name FROM labels"));
    ASSERT_TRUE(label.step());
    EXPECT_EQ(label.text(0), QStringLiteral("Дом"));
    EXPECT_EQ(sync->pendingUploadCount(), 1);
    insertLabel(QStringLiteral("l2"), QStringLiteral("Работа"));
    EXPECT_EQ(sync->pendingUploadCount(), 2);
}

// Uses a small schema of its own, because the test has to change it between two openings of the
// same file.
TEST(SyncDatabaseSchemaTest, SchemaChangeAddsColumnsAndKeepsRows)
{
    test::TempDatabaseDir dir;
    SyncSchema schema{{{QStringLiteral("notes"), {{QStringLiteral("body"), SyncColumnType::Text}}, {}}}};
    {
        auto sync = SyncDatabase::open(dir.path(), schema);
        sync->connection().execute(QStringLiteral("INSERT INTO notes (id, body) VALUES ('n1', 'старое')"));
    }
    // The new index is on the column added in the same step, so the column has to exist in storage
    // before the index can be made.
    schema.tables[0].columns.append({QStringLiteral("pinned"), SyncColumnType::Integer});
    schema.tables[0].indexes.append({QStringLiteral("pinned"), {QStringLiteral("pinned")}});
    auto sync = SyncDatabase::open(dir.path(), schema);
    sync->connection().execute(QStringLiteral("UPDATE notes SET pinned = 1"));
    Statement row(sync->connection(), QStringLiteral("SELECT body, pinned FROM notes"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), QStringLiteral("старое"));
    EXPECT_EQ(row.integer(1), 1);
    // The PUT from before the change is still first in the queue, so last() picks the update. It
    // holds pinned alone: body did not change and is not sent again.
    EXPECT_EQ(sync->nextCrudBatch()->entries.last().data, (QJsonObject{{QStringLiteral("pinned"), 1}}));
}

// A table that already has a synced name holds someone's rows, so opening must neither drop it nor
// put a view in its place. The other synced tables still get their views.
TEST(SyncDatabaseSchemaTest, RealTableUnderASyncedNameIsKeptWithoutView)
{
    test::TempDatabaseDir dir;
    {
        // A plain connection builds the file before the sync layer has ever seen it. The inner
        // scope closes it again before the real opening.
        Connection raw(dir.path());
        raw.execute(QStringLiteral("CREATE TABLE habits (id TEXT PRIMARY KEY, name TEXT); INSERT INTO habits VALUES ('h', 'Бег')"));
    }
    auto sync = SyncDatabase::open(dir.path(), powerSyncSchema());
    EXPECT_FALSE(sync->hasView(QStringLiteral("habits")));
    EXPECT_TRUE(sync->hasView(QStringLiteral("tasks")));
    Statement row(sync->connection(), QStringLiteral("SELECT name FROM habits"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), QStringLiteral("Бег"));
}



// An update through a view writes the storage row (its indexed columns only when
// they change) and queues exactly the changed columns; the row counts once.
TEST_F(SyncDatabaseTest, AnUpdateQueuesExactlyTheChangedColumnsAndCountsTheRowOnce)
{
    struct Case
    {
        const char* name;
        QString set;
        QList<SqlValue> values;
        std::optional<QString> patch; // the queued data, none: nothing queued
    };
    const QList<Case> cases{
        {"a plain column", QStringLiteral("title = ?1"), {QStringLiteral("Новое")}, QStringLiteral(R"({"title":"Новое"})")},
        {"an indexed column", QStringLiteral("project_id = ?1"), {QStringLiteral("p2")}, QStringLiteral(R"({"project_id":"p2"})")},
        {"both, in column order", QStringLiteral("project_id = ?1, title = ?2"), {QStringLiteral("p3"), QStringLiteral("Т")},
         QStringLiteral(R"({"title":"Т","project_id":"p3"})")},
        {"to null", QStringLiteral("due_date = NULL, note = NULL"), {}, QStringLiteral(R"({"due_date":null})")},
        {"the same values", QStringLiteral("title = 'Старое', priority = 2"), {}, std::nullopt},
        {"a number written as text", QStringLiteral("priority = '2'"), {}, std::nullopt},
        {"text that needs escapes", QStringLiteral("note = ?1"), {QStringLiteral("a\"b\\c\nd\te\x01")},
         QStringLiteral(R"({"note":"a\"b\\c\nd\te\u0001"})")},
    };
    for (const Case& c : cases) {
        run(QStringLiteral("DELETE FROM sync_crud"));
        // Sets the row back to the same start for every case, with note left NULL, so these cases
        // do not depend on their order. The insert queues entries of its own, which the DELETE
        // after it clears.
        run(QStringLiteral("INSERT OR REPLACE INTO tasks (id, title, priority, due_date, project_id, is_completed, is_archived,"
                           " sort_order, created_at, updated_at, revision) VALUES ('t1', 'Старое', 2, 1700000000000, 'p1', 0, 0, 0,"
                           " 1700000000000, 1700000000000, 1)"));
        run(QStringLiteral("DELETE FROM sync_crud"));
        // The count is 1 in every case, also where nothing changed and nothing is queued.
        EXPECT_EQ(run(QStringLiteral("UPDATE tasks SET %1 WHERE id = 't1'").arg(c.set), c.values), 1) << c.name;
        Statement queued(sync->connection(), QStringLiteral("SELECT op, data FROM sync_crud"));
        if (!c.patch) {
            EXPECT_FALSE(queued.step()) << c.name;
            continue;
        }
        ASSERT_TRUE(queued.step()) << c.name;
        EXPECT_EQ(queued.text(0), QStringLiteral("PATCH")) << c.name;
        EXPECT_EQ(queued.text(1), *c.patch) << c.name;
    }
    // Only the last case shows here, since each one began from a fresh row: the title is the
    // starting one and the note holds the raw characters, not their JSON escapes.
    Statement stored(sync->connection(), QStringLiteral("SELECT title, project_id, note FROM tasks WHERE id = 't1'"));
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0), QStringLiteral("Старое"));
    EXPECT_EQ(stored.text(2), QStringLiteral("a\"b\\c\nd\te\x01"));
}

// The update sets plain and indexed columns together, which may take more than one write to a
// storage row. The count must still be 3, one for each row, and a repeat that changes nothing
// still counts the row it matched.
TEST_F(SyncDatabaseTest, AnUpdateOfSeveralRowsCountsEachOnce)
{
    for (const char* id : {"a", "b", "c"}) {
        run(QStringLiteral("INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, created_at, updated_at,"
                           " revision) VALUES (?1, 'x', 1, 0, 0, 0, 0, 0, 1)"),
            {QString::fromLatin1(id)});
    }
    EXPECT_EQ(run(QStringLiteral("UPDATE tasks SET title = 'y', project_id = 'p', due_date = 5")), 3);
    EXPECT_EQ(run(QStringLiteral("UPDATE tasks SET title = 'y' WHERE id = 'b'")), 1);
}

// A closed sync layer lets go of the file, local writes or not: a connection left
// open would hold its descriptor for the life of the process, and a later opening
// of the same file could reuse that descriptor and write a file made read-only.
TEST_F(SyncDatabaseTest, ClosingAfterALocalWriteReleasesTheFile)
{
    // Counts this process's open descriptors through Linux's /proc, where each entry is a link to
    // the file it stands for. The log and shared-memory files have other names and are not
    // counted.
    const auto descriptorsOnFile = [this] {
        int found = 0;
        // QDir::System is needed to list links whose target is not an ordinary path, such as
        // sockets and pipes.
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            found += QFile::symLinkTarget(descriptors.filePath(entry)) == dir.path() ? 1 : 0;
        return found;
    };
    insertLabel(QStringLiteral("l1"), QStringLiteral("Дом"));
    ASSERT_EQ(queue().size(), 1);
    // Proves that the counting works while the file is open; otherwise the 0 after closing could
    // come from a path that never matches.
    ASSERT_GE(descriptorsOnFile(), 1);
    sync.reset();
    EXPECT_EQ(descriptorsOnFile(), 0);
}

} // namespace
} // namespace korvane

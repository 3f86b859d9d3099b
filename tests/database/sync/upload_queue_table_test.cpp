/*
 * Checks how local writes to synced tables become numbered entries in the upload queue, sync_crud.
 * A write fires triggers that take an id and a transaction id from SQL functions and store the
 * change; nextCrudBatch() reads entries, and complete() removes them and keeps the last id on
 * record. The tests cover numbering across emptying and reopening, grouping by transaction,
 * updates of indexed columns, and the rebuild of an older table layout. Ids are mostly compared
 * with an earlier last id, so the checks don't depend on where numbering starts.
 */
#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "database/sync/upload_queue_table.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class UploadQueueTableTest : public testing::Test
{
protected:
    UploadQueueTableTest()
        : sync(SyncDatabase::open(dir.path(), powerSyncSchema()))
    {
    }

    // Binds values to ?1, ?2 and so on in order, and returns the row count from execute(), which
    // the update tests rely on.
    qint64 run(const QString& sql, const QList<SqlValue>& values = {})
    {
        Statement statement(sync->connection(), sql);
        statement.bindAll(values);
        return statement.execute();
    }

    // Gives the first column of the first row. No row yields an empty string, which toLongLong()
    // would turn into 0, so a numeric check can't tell a missing row from a zero.
    QString text(const QString& sql)
    {
        Statement query(sync->connection(), sql);
        return query.step() ? query.text(0) : QString();
    }

    // lastIdSql() is an expression rather than a full statement, hence the SELECT put in front.
    qint64 lastId() { return text(QStringLiteral("SELECT ") + UploadQueueTable::lastIdSql()).toLongLong(); }

    void insertLabel(const QString& id)
    {
        run(QStringLiteral("INSERT INTO labels (id, name, color) VALUES (?1, 'Дом', '#ff0000')"), {id});
    }

    // Reading does not consume: entries stay queued until complete() is called with their batch,
    // so this can be called repeatedly. The limit of 1000 is far above what a test queues, and an
    // empty queue gives an empty list.
    QList<CrudEntry> queue()
    {
        const auto batch = sync->nextCrudBatch(1000);
        return batch ? batch->entries : QList<CrudEntry>{};
    }

    void reopen()
    {
        // Released first, because a plain assignment would open the file a second time while the
        // old object still held it.
        sync.reset();
        sync = SyncDatabase::open(dir.path(), powerSyncSchema());
    }

    void insertTask(const QString& id)
    {
        run(QStringLiteral("INSERT INTO tasks (id, title, priority, due_date, project_id, is_completed, is_archived, sort_order,"
                           " created_at, updated_at, revision) VALUES (?1, 'Старое', 2, 100, 'p1', 0, 0, 0, 0, 0, 1)"),
            {id});
    }

    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync;
};

// The write checkpoint is trusted only once it covers our last id, so an emptied
// queue must not start numbering again from 1.
TEST_F(UploadQueueTableTest, IdsKeepGrowingAfterTheQueueEmptiesAndAcrossReopening)
{
    for (const char* id : {"a", "b", "c"})
        insertLabel(QString::fromLatin1(id));
    const qint64 last = queue().last().clientId;
    // Emptied in two steps, two entries and then the remaining one, so the mark must follow the
    // highest completed id over several batches.
    sync->complete(*sync->nextCrudBatch(2));
    sync->complete(*sync->nextCrudBatch());
    ASSERT_TRUE(queue().isEmpty());
    EXPECT_EQ(lastId(), last);

    // With no rows left, the next id can't be derived from the queue and has to come from the mark
    // kept in the file. If last is 3, label d gets 4 and the hand-written delete below gets 5.
    reopen();
    insertLabel(QStringLiteral("d"));
    const QList<CrudEntry> entries = queue();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].clientId, last + 1);
    // A transaction id is the id of the transaction's first entry; a lone insert is its own first
    // entry, so the two are equal.
    EXPECT_EQ(entries[0].transactionId, last + 1);

    // An entry numbered by the functions alone, as the triggers do.
    run(UploadQueueTable::insertEntrySql(QStringLiteral("DELETE"), QStringLiteral("labels"), QStringLiteral("'d'"),
                                         QStringLiteral("NULL")));
    EXPECT_EQ(queue().last().clientId, last + 2);
    sync->complete(*sync->nextCrudBatch());

    // A batch completed again (a retried upload) never moves the mark back.
    CrudBatch stale;
    // Only clientId is set, to 1, which is below the current mark. Completing this batch must
    // leave the mark at last + 2.
    stale.entries.append(CrudEntry{});
    stale.entries.last().clientId = 1;
    sync->complete(stale);
    EXPECT_EQ(lastId(), last + 2);
}

TEST_F(UploadQueueTableTest, OneStatementOrTransactionQueuesDistinctIdsSharingOneTransactionId)
{
    for (const char* id : {"a", "b", "c"})
        insertTask(QString::fromLatin1(id));
    // Drops the three entries from the inserts, so the queue holds only what the next two steps
    // write.
    sync->complete(*sync->nextCrudBatch());
    {
        Transaction transaction(sync->connection());
        // Sets a plain and an indexed column together, which different triggers handle; each task
        // must still count once here and queue one entry.
        EXPECT_EQ(run(QStringLiteral("UPDATE tasks SET title = 'Новое', due_date = 7")), 3);
        insertLabel(QStringLiteral("l"));
        transaction.commit();
    }
    run(QStringLiteral("INSERT INTO labels (id, name, color) SELECT 'x' || id, 'Копия', '#000000' FROM tasks"));

    const QList<CrudEntry> entries = queue();
    // Three updates and one label from the transaction, plus three copies from the single INSERT
    // ... SELECT. If the first id is 4, the ids run from 4 to 10, with transaction id 4 on the
    // first four and 8 on the last three.
    ASSERT_EQ(entries.size(), 7);
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].clientId, entries[i - 1].clientId + 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].transactionId, entries[0].clientId) << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(entries[i].transactionId, entries[4].clientId) << i;
}

// The triggers hand the queue's last id to sync_tx_id(), which works out the
// entry's id for sync_crud_id(); an id asked for without that, or after a stale
// read, is still the next one.
TEST_F(UploadQueueTableTest, AnIdAskedForWithoutAFreshReadIsStillTheNextOne)
{
    for (const char* id : {"a", "b"})
        insertLabel(QString::fromLatin1(id));
    const qint64 last = queue().last().clientId;
    // Asking for an id queues nothing, so the same number is still free: with last at 2 this
    // returns 3, and label c below is stored as 3 too.
    EXPECT_EQ(text(QStringLiteral("SELECT sync_crud_id()")).toLongLong(), last + 1) << "nothing read ahead";

    text(QStringLiteral("SELECT sync_tx_id(1)"));
    insertLabel(QStringLiteral("c"));
    EXPECT_EQ(queue().last().clientId, last + 1) << "the trigger's own read wins over an earlier one";

    // Counting on from the stale 1 would give 2, an id already used. The functions remember that 3
    // was handed out, so the answer must be 4.
    text(QStringLiteral("SELECT sync_tx_id(1)"));
    EXPECT_EQ(text(QStringLiteral("SELECT sync_crud_id()")).toLongLong(), last + 2) << "a read-ahead below the last id handed out";
    // A null last id is an error and not a silent restart of the numbering.
    EXPECT_THROW(text(QStringLiteral("SELECT sync_tx_id(NULL)")), DatabaseError);
}

// Indexed columns are written by triggers of their own; every way an update names
// them must still land in the row, its indexes and the queued change, or nowhere.
TEST_F(UploadQueueTableTest, UpdatesOfIndexedColumnsLandInTheRowAndItsIndexes)
{
    struct Case
    {
        const char* name;
        QString set;
        QString stored; // title|due_date|project_id after the update
        // Compared as exact text, so key order counts: title comes before project_id even where
        // SET names them the other way round.
        QString patch;
    };
    // The patch holds only values that really changed: due_date = 100 on a row that already has
    // 100 is left out. A column set to null is kept as an explicit null, which tells clearing it
    // apart from not touching it.
    const QList<Case> cases{
        {"an indexed column alone", QStringLiteral("due_date = 200"), QStringLiteral("Старое|200|p1"), R"({"due_date":200})"},
        {"indexed and plain together", QStringLiteral("project_id = 'p2', title = 'Новое'"), QStringLiteral("Новое|100|p2"),
         R"({"title":"Новое","project_id":"p2"})"},
        {"an indexed column set to its own value", QStringLiteral("due_date = 100, title = 'Т'"), QStringLiteral("Т|100|p1"),
         R"({"title":"Т"})"},
        {"an indexed column to null", QStringLiteral("project_id = NULL"), QStringLiteral("Старое|100|"), R"({"project_id":null})"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same fresh t1. The delete and the insert queue entries
        // themselves, so the queue is cleared after them; the read of sync_crud at the end then
        // finds only the update's patch.
        run(QStringLiteral("DELETE FROM tasks"));
        insertTask(QStringLiteral("t1"));
        run(QStringLiteral("DELETE FROM sync_crud"));
        EXPECT_EQ(run(QStringLiteral("UPDATE tasks SET %1 WHERE id = 't1'").arg(c.set)), 1) << c.name;
        // IFNULL is needed because joining with NULL in SQLite makes the whole string NULL, which
        // would hide the other columns.
        EXPECT_EQ(text(QStringLiteral("SELECT title || '|' || IFNULL(due_date, '') || '|' || IFNULL(project_id, '') FROM tasks")),
                  c.stored)
            << c.name;
        // Read back through the indexes, not the table.
        EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM sync_data__tasks INDEXED BY sync_data__tasks__due_date"
                                      " WHERE due_date = (SELECT due_date FROM tasks)")),
                  QStringLiteral("1"))
            << c.name;
        EXPECT_EQ(text(QStringLiteral("SELECT data FROM sync_crud")), c.patch) << c.name;
    }

    // A refused update leaves no part of itself behind, whichever trigger ran first.
    run(QStringLiteral("DELETE FROM sync_crud"));
    // Changing the id is what gets refused. The row still has due_date 100 and no project from the
    // last case, so a leftover 300 or p9 would show which part had been written before the
    // failure.
    EXPECT_THROW(run(QStringLiteral("UPDATE tasks SET id = 't2', due_date = 300, project_id = 'p9' WHERE id = 't1'")),
                 DatabaseError);
    EXPECT_EQ(text(QStringLiteral("SELECT id || '|' || due_date || '|' || IFNULL(project_id, '') FROM tasks")),
              QStringLiteral("t1|100|"));
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM sync_crud")), QStringLiteral("0"));
}

// Files written before the queue dropped AUTOINCREMENT: the table is rebuilt with
// its entries, and numbering goes on after the old sequence.
TEST_F(UploadQueueTableTest, AnOlderQueueTableIsRebuiltKeepingEntriesAndItsLastId)
{
    struct Case
    {
        const char* name;
        bool entriesPending;
    };
    // Both rounds use the same file. The second starts from the table the first one rebuilt, drops
    // it and puts the old layout back.
    for (const Case c : {Case{"with queued entries", true}, Case{"with an empty queue", false}}) {
        run(QStringLiteral("DROP TABLE sync_crud"));
        run(QStringLiteral("CREATE TABLE sync_crud (id INTEGER PRIMARY KEY AUTOINCREMENT, tx_id INTEGER NOT NULL,"
                           " op TEXT NOT NULL, table_name TEXT NOT NULL, row_id TEXT NOT NULL, data TEXT)"));
        // Two entries of one transaction: both carry transaction id 39, the id of the first.
        run(QStringLiteral("INSERT INTO sync_crud (id, tx_id, op, table_name, row_id, data) VALUES"
                           " (39, 39, 'PUT', 'labels', 'old1', '{\"name\":\"Дом\"}'), (40, 39, 'DELETE', 'labels', 'old2', NULL)"));
        if (!c.entriesPending)
            run(QStringLiteral("DELETE FROM sync_crud"));
        // The sequence is set above the highest row, as if ids 41 to 45 had been used and
        // uploaded. Going by the rows alone would give 41 next, or 1 with an empty queue; the
        // right answer is 46 in both cases.
        run(QStringLiteral("UPDATE sqlite_sequence SET seq = 45 WHERE name = 'sync_crud'"));
        // Removes the mark stored by the current layout, so the 45 expected below can come only
        // from the old sequence.
        run(QStringLiteral("DELETE FROM sync_meta WHERE key = 'upload_queue_last_id'"));
        // Puts the file's layer version back to 3, so that reopening meets it as an older file.
        run(QStringLiteral("UPDATE sync_meta SET value = '3' WHERE key = 'layer_version'"));
        reopen();

        EXPECT_FALSE(text(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'sync_crud'"))
                         .contains(QLatin1String("AUTOINCREMENT")))
            << c.name;
        EXPECT_EQ(lastId(), 45) << c.name;
        insertLabel(QStringLiteral("new"));
        const QList<CrudEntry> entries = queue();
        // The two old entries plus the new label, or the new label alone.
        ASSERT_EQ(entries.size(), c.entriesPending ? 3 : 1) << c.name;
        if (c.entriesPending) {
            EXPECT_EQ(entries[0].clientId, 39);
            EXPECT_EQ(entries[0].transactionId, 39);
            EXPECT_EQ(entries[0].data->value(QStringLiteral("name")).toString(), QStringLiteral("Дом"));
            EXPECT_EQ(entries[1].op, CrudEntry::Op::Delete);
            EXPECT_EQ(entries[1].transactionId, 39);
        }
        EXPECT_EQ(entries.last().clientId, 46) << c.name;
        EXPECT_EQ(entries.last().id, QStringLiteral("new")) << c.name;
        // Frees the id 'new' for the next round. The deletes this queues vanish with the table
        // when that round drops it.
        run(QStringLiteral("DELETE FROM labels"));
    }
}

} // namespace
} // namespace korvane

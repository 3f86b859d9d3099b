/*
 * Feeds SyncBucketStorage the operations of a sync stream and checks what reaches the tables. A
 * test announces a checkpoint with the checksum the server claims, stores operations through
 * parseSyncLine, then completes the checkpoint. Rows are applied only if the sums agree and no
 * local change is still waiting to be uploaded or confirmed. The helpers share one bucket, whose
 * state lasts through a test, so checksums add up from step to step.
 */
#include "database/sync/sync_bucket_storage.h"
#include "database/sqlite/statement.h"
#include "support/database_fixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {
namespace {

const QString kBucket = QStringLiteral("user[\"u1\"]");

// op_id travels as decimal text, and the row is JSON text inside the operation's own JSON. The
// checksum is whatever the test picks; it isn't derived from the row.
QJsonObject put(quint64 opId, const QString& id, const QString& title, quint32 checksum)
{
    const QJsonObject row{{QStringLiteral("title"), title}, {QStringLiteral("priority"), 4}};
    return {{QStringLiteral("op_id"), QString::number(opId)}, {QStringLiteral("op"), QStringLiteral("PUT")},
            {QStringLiteral("object_type"), QStringLiteral("tasks")}, {QStringLiteral("object_id"), id},
            {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact))},
            {QStringLiteral("checksum"), qint64(checksum)}};
}

// Passes the data text on untouched, so a test can send other tables, other value types or text
// that isn't JSON.
QJsonObject putRaw(quint64 opId, const QString& table, const QString& id, const QString& data, quint32 checksum)
{
    return {{QStringLiteral("op_id"), QString::number(opId)}, {QStringLiteral("op"), QStringLiteral("PUT")},
            {QStringLiteral("object_type"), table}, {QStringLiteral("object_id"), id},
            {QStringLiteral("data"), data}, {QStringLiteral("checksum"), qint64(checksum)}};
}

QJsonObject remove(quint64 opId, const QString& id, quint32 checksum)
{
    return {{QStringLiteral("op_id"), QString::number(opId)}, {QStringLiteral("op"), QStringLiteral("REMOVE")},
            {QStringLiteral("object_type"), QStringLiteral("tasks")}, {QStringLiteral("object_id"), id},
            {QStringLiteral("checksum"), qint64(checksum)}};
}

// For operations that name no row, such as MOVE and CLEAR.
QJsonObject bare(quint64 opId, const QString& op, quint32 checksum)
{
    return {{QStringLiteral("op_id"), QString::number(opId)}, {QStringLiteral("op"), op}, {QStringLiteral("checksum"), qint64(checksum)}};
}

class SyncBucketStorageTest : public test::DatabaseFixture
{
protected:
    SyncBucketStorageTest()
    {
        db().connection(); // schema current before the storage adds its tables
        storage = std::make_unique<SyncBucketStorage>(sync());
    }

    SyncLine line(const QJsonObject& object) { return parseSyncLine(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

    // Announces kBucket as the sole bucket, with the sum its operations must reach. Without
    // writeCheckpoint the checkpoint doesn't tell which local writes it covers.
    void checkpoint(quint64 lastOpId, quint32 checksum, std::optional<quint64> writeCheckpoint = std::nullopt)
    {
        SyncCheckpoint cp{lastOpId, writeCheckpoint, {{kBucket, checksum, 0, 3}}};
        storage->startCheckpoint(cp);
    }

    // std::get throws if the parser took the line for another kind, so a malformed line can't pass
    // unnoticed.
    void data(const QJsonArray& ops)
    {
        storage->storeData(std::get<SyncDataLine>(line(QJsonObject{
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("bucket"), kBucket}, {QStringLiteral("data"), ops}}}})));
    }

    QStringList titles()
    {
        Statement query(sync().connection(), QStringLiteral("SELECT id || '=' || title FROM tasks ORDER BY id"));
        QStringList rows;
        while (query.step())
            rows << query.text(0);
        return rows;
    }

    std::unique_ptr<SyncBucketStorage> storage;
};

TEST_F(SyncBucketStorageTest, ValidCheckpointReachesTheTablesAndSetsTheResumePoint)
{
    checkpoint(2, 30);
    data({put(1, QStringLiteral("t1"), QStringLiteral("Один"), 10), put(2, QStringLiteral("t2"), QStringLiteral("Два"), 20)});
    EXPECT_TRUE(titles().isEmpty()) << "nothing is shown before the checkpoint completes";

    const CheckpointOutcome outcome = storage->completeCheckpoint(2);
    EXPECT_TRUE(outcome.valid());
    EXPECT_TRUE(outcome.applied);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("t1=Один"), QStringLiteral("t2=Два")}));
    EXPECT_EQ(storage->bucketRequests(), (QList<BucketRequest>{{kBucket, 2}}));
    EXPECT_TRUE(storage->lastSyncedAt().has_value());
    EXPECT_EQ(sync().pendingUploadCount(), 0) << "downloaded rows are never queued for upload";
}

TEST_F(SyncBucketStorageTest, ChecksumBookkeepingFollowsSupersededRemovedMovedAndClearedOps)
{
    struct Case
    {
        const char* name;
        QJsonArray ops;
        quint32 serverChecksum;
        QStringList rowsAfter;
    };
    // Superseded and removed operations keep counting: 10 + 20 = 30 though only B is left, and 10
    // + 5 = 15 though no row is. CLEAR forgets the 10 before it, leaving 100 + 1 = 101. In the
    // last case 0xFFFFFFF0 + 0x20 is 0x100000010, which a 32-bit sum keeps as 0x10.
    const QList<Case> cases{
        {"a newer PUT supersedes the older", {put(1, "t1", "A", 10), put(2, "t1", "B", 20)}, 30, {"t1=B"}},
        {"REMOVE deletes the row and keeps every checksum", {put(1, "t1", "A", 10), remove(2, "t1", 5)}, 15, {}},
        {"MOVE counts but changes no row", {put(1, "t1", "A", 10), bare(2, "MOVE", 7)}, 17, {"t1=A"}},
        {"CLEAR drops what came before it", {put(1, "t1", "A", 10), bare(2, "CLEAR", 100), put(3, "t2", "C", 1)}, 101, {"t2=C"}},
        {"sums wrap at 2^32", {put(1, "t1", "A", 0xFFFFFFF0u), put(2, "t2", "B", 0x20u)}, 0x10u, {"t1=A", "t2=B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts over, so operation ids can begin at 1 again. Rows of the case before must go too:
        // t1=A from the MOVE case is not among those expected after CLEAR.
        storage->dropBucket(kBucket);
        checkpoint(3, c.serverChecksum);
        data(c.ops);
        const CheckpointOutcome outcome = storage->completeCheckpoint(3);
        EXPECT_TRUE(outcome.valid());
        EXPECT_TRUE(outcome.applied);
        EXPECT_EQ(titles(), c.rowsAfter);
    }
}

TEST_F(SyncBucketStorageTest, AppliedRowsKeepEveryValueTypeAndUnreadableDataIsSkipped)
{
    struct Case
    {
        const char* name;
        QString table;
        QString data;
        QString column;
        QString expected; // typeof(column) || ':' || column, or "" for no row
    };
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through one would
    // change the last digit.
    const QList<Case> cases{
        {"text with quotes, escapes and Cyrillic", "tasks", R"({"title":"Сказал \"да\"\n\u263a"})", "title",
         "text:Сказал \"да\"\n☺"},
        {"an integer beyond 2^53 stays exact", "tasks", R"({"title":"x","deadline":9007199254740993})", "deadline",
         "integer:9007199254740993"},
        {"true is stored as 1", "tasks", R"({"title":"x","is_completed":true})", "is_completed", "integer:1"},
        {"a missing column is null", "tasks", R"({"title":"x"})", "priority", "null:"},
        {"a real", "habit_entries", R"({"habit_id":"h","value":2.5})", "value", "real:2.5"},
        {"an array lands as its JSON text", "tasks", R"({"title":"x","recurrence_rule":[1,"a"]})", "recurrence_rule",
         R"(text:[1,"a"])"},
        {"not JSON: skipped", "tasks", "{oops", "title", ""},
        {"JSON but not an object: skipped", "tasks", "[1,2]", "title", ""},
    };
    // Each operation weighs 1, so eight cases and the last good row make 9. Unreadable data still
    // counts, or the sums would differ and nothing would be applied.
    quint32 sum = 0;
    QJsonArray ops;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        ops.append(putRaw(quint64(i + 1), cases.at(i).table, QStringLiteral("r%1").arg(i), cases.at(i).data, 1));
        sum += 1;
    }
    // A good row after the bad ones still arrives.
    ops.append(put(quint64(cases.size() + 1), QStringLiteral("t-last"), QStringLiteral("Последняя"), 1));
    sum += 1;
    checkpoint(quint64(cases.size() + 1), sum);
    data(ops);
    ASSERT_TRUE(storage->completeCheckpoint(quint64(cases.size() + 1)).applied);

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        SCOPED_TRACE(c.name);
        // typeof tells the integer 1 from the text 1. IFNULL is needed because joining NULL with
        // || gives NULL, which would lose the type as well.
        Statement query(sync().connection(), QStringLiteral("SELECT typeof(%1) || ':' || IFNULL(%1, '') FROM %2 WHERE id = ?1")
                                                 .arg(c.column, c.table));
        query.bind(1, QStringLiteral("r%1").arg(i));
        // No row gives a null QString, which compares equal to the empty text expected for skipped
        // data.
        EXPECT_EQ(query.step() ? query.text(0) : QString(), c.expected);
    }
    EXPECT_TRUE(titles().contains(QStringLiteral("t-last=Последняя")));
}

TEST_F(SyncBucketStorageTest, ARowThatAlreadyStandsAsDownloadedIsNotWrittenAgain)
{
    checkpoint(1, 10);
    data({put(1, "t1", "A", 10)});
    ASSERT_TRUE(storage->completeCheckpoint(1).applied);
    QCoreApplication::processEvents(); // the first apply's change report goes out

    // Change reports arrive through the event loop, so processEvents() has to run before the list
    // is looked at.
    QStringList reported;
    QObject::connect(&sync(), &SyncDatabase::tablesUpdated, [&](const QStringList& tables) { reported += tables; });
    checkpoint(2, 10 + 10);
    data({put(2, "t1", "A", 10)}); // the echo of what is stored: no write
    ASSERT_TRUE(storage->completeCheckpoint(2).applied);
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported.contains(QStringLiteral("tasks")));

    checkpoint(3, 10 + 10 + 7);
    data({put(3, "t1", "B", 7)});
    ASSERT_TRUE(storage->completeCheckpoint(3).applied);
    QCoreApplication::processEvents();
    // A real change is reported, which shows that the silence above didn't come from a listener
    // that hears nothing.
    EXPECT_TRUE(reported.contains(QStringLiteral("tasks")));
    EXPECT_EQ(titles(), QStringList{"t1=B"});
}

TEST_F(SyncBucketStorageTest, ChecksumMismatchDropsTheBucketAndAppliesNothingUntilItIsDownloadedAgain)
{
    checkpoint(1, 99);
    data({put(1, "t1", "A", 10)});
    const CheckpointOutcome failed = storage->completeCheckpoint(1);
    EXPECT_EQ(failed.failedBuckets, QStringList{kBucket});
    EXPECT_FALSE(failed.applied);
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_TRUE(storage->bucketRequests().isEmpty()) << "the next stream asks for the bucket from the start";

    // Operation 1 arrives again under the same id and is taken, because the failed bucket was
    // dropped. This time the claimed sum matches its 10.
    checkpoint(1, 10);
    data({put(1, "t1", "A", 10)});
    EXPECT_TRUE(storage->completeCheckpoint(1).applied);
    EXPECT_EQ(titles(), QStringList{"t1=A"});
}

TEST_F(SyncBucketStorageTest, ASupersededCheckpointCompletesNothing)
{
    checkpoint(5, 10);
    data({put(1, "t1", "A", 10)});
    // The open checkpoint ends at 5, so a completion for 4 doesn't belong to it. valid() stays
    // true because no checksum failed and no bucket has to be fetched again.
    const CheckpointOutcome outcome = storage->completeCheckpoint(4);
    EXPECT_TRUE(outcome.valid());
    EXPECT_FALSE(outcome.applied);
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(SyncBucketStorageTest, QueuedLocalChangesAreNeverOverwrittenOrDeletedByTheDownload)
{
    checkpoint(2, 30);
    data({put(1, "t1", "Сервер 1", 10), put(2, "t2", "Сервер 2", 20)});
    ASSERT_TRUE(storage->completeCheckpoint(2).applied);

    // Local edits wait for upload: the server's older rows must not win.
    Statement(sync().connection(), QStringLiteral("UPDATE tasks SET title = 'Моя правка' WHERE id = 't1'")).execute();
    Statement(sync().connection(), QStringLiteral("INSERT INTO tasks (id, title) VALUES ('t3', 'Новая')")).execute();
    checkpoint(4, 30 + 1 + 2);
    // Both operations hit rows with a queued change: t1 was edited and t3 was created locally.
    data({put(3, "t1", "Сервер 1б", 1), remove(4, "t3", 2)});
    const CheckpointOutcome gated = storage->completeCheckpoint(4);
    EXPECT_TRUE(gated.valid());
    EXPECT_FALSE(gated.applied);
    EXPECT_EQ(titles(), (QStringList{"t1=Моя правка", "t2=Сервер 2", "t3=Новая"}));
    // The sums agreed, so the checkpoint is kept for later instead of being downloaded again.
    EXPECT_TRUE(storage->hasValidatedCheckpointWaiting());

    // The upload took the queue, but the server has not yet confirmed our writes.
    storage->markLocalWritesPending();
    sync().complete(*sync().nextCrudBatch(100));
    // An empty queue isn't enough. Applying now would put the server's older title over the edit,
    // as this checkpoint was made before the upload.
    EXPECT_FALSE(storage->applyValidatedCheckpoint());
    // Read after the queue was emptied. Nothing is queued between this and setLocalTarget, so the
    // target 7 is accepted.
    const qint64 sequence = storage->uploadQueueSequence();
    EXPECT_TRUE(storage->setLocalTarget(7, sequence));
    EXPECT_FALSE(storage->applyValidatedCheckpoint()) << "write checkpoint 7 not reached yet";

    // The server's checkpoint now carries our writes.
    checkpoint(6, 30 + 1 + 2 + 3, 7);
    data({put(5, "t1", "Моя правка", 3)});
    EXPECT_TRUE(storage->completeCheckpoint(6).applied);
    // t3 goes only now: its REMOVE, held back since operation 4, is applied together with
    // operation 5.
    EXPECT_EQ(titles(), (QStringList{"t1=Моя правка", "t2=Сервер 2"}));
}

TEST_F(SyncBucketStorageTest, AWriteCheckpointIsNotTakenWhenTheQueueMovedMeanwhile)
{
    storage->markLocalWritesPending();
    // The order matters: the insert below moves the queue after this reading. Write checkpoint 3
    // might not cover that insert, so it is refused and the target stays pending.
    const qint64 sequence = storage->uploadQueueSequence();
    Statement(sync().connection(), QStringLiteral("INSERT INTO tasks (id, title) VALUES ('t9', 'x')")).execute();
    EXPECT_FALSE(storage->setLocalTarget(3, sequence));
    EXPECT_TRUE(storage->localTargetPending());
}

TEST_F(SyncBucketStorageTest, ADiffRemovingABucketDeletesItsRows)
{
    checkpoint(1, 10);
    data({put(1, "t1", "A", 10)});
    ASSERT_TRUE(storage->completeCheckpoint(1).applied);

    SyncCheckpointDiff diff;
    diff.lastOpId = 2;
    diff.removedBuckets = {kBucket};
    // The diff changes the checkpoint announced above. With its sole bucket removed there is no
    // sum left to check at 2, and the apply deletes the row that bucket brought.
    storage->applyCheckpointDiff(diff);
    EXPECT_TRUE(storage->completeCheckpoint(2).applied);
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_TRUE(storage->bucketRequests().isEmpty());
}

} // namespace
} // namespace korvane

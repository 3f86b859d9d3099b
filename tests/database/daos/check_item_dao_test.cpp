/*
 * Checks the check-item DAO on a seeded SQLite database: list order, the joined and counted views,
 * appending, partial updates, and bulk completion with its undo. The fixture writes tasks and
 * items straight into the tables, then empties the sync queue, so a test starts from known rows
 * and sees only its own queued writes. Tests act through the DAO and read rows back by id, or
 * through watches whose values are read after drainEvents. The parallel append test leaves the
 * seeded rows alone and uses a database directory of its own.
 */
#include "database/daos/check_item_dao.h"
#include "shared/backend/current_user.h"
#include "parallel_connections.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <sqlite3.h>

#include <QSet>

#include <barrier>

namespace korvane {
namespace {

using test::kLongAgo;

// Local time, as no time zone is given. Seeds and update cases shift it by whole days to get
// earlier and later due dates.
const QDateTime kDue(QDate(2025, 3, 30), QTime(8, 0));

// Seeds are written positionally, so the field order is part of every table below: {"a3", "a", 1,
// 0, kDue, true} has order 1, no creation offset, a due date, and is done. Fields left off give an
// undated, open, live item at order 0.
struct ItemSeed
{
    const char* id = nullptr;
    const char* task = nullptr;
    qint64 sortOrder = 0;
    // Added to kLongAgo to form createdAt. It decides between items of equal sortOrder: at order
    // 1, a3 with offset 0 comes before a1 with offset 1.
    int createdOffsetMs = 0;
    std::optional<QDateTime> due{};
    bool done = false;
    bool deleted = false;
};

class CheckItemDaoTest : public test::DatabaseFixture
{
protected:
    CheckItemDaoTest()
    {
        // The current user is set through a free function, not through the database, so the
        // fixture resets it at both ends to keep one test's user out of the next.
        setCurrentUserId(std::nullopt);
        // Tasks a, e and f stay open while b is completed, c archived and d deleted. This shows
        // which views look at the state of the parent task and which only at the items.
        addTask(QStringLiteral("a"));
        addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.isCompleted = true; });
        addTask(QStringLiteral("c"), [](TasksCompanion& t) { t.isArchived = true; });
        addTask(QStringLiteral("d"), [](TasksCompanion& t) { t.deletedAt = kLongAgo; });
        addTask(QStringLiteral("e"));
        addTask(QStringLiteral("f"));
        // Task a holds the mixed items: a1 and a3 share order 1, a2 has no due date, a3 is done
        // and a4 is deleted. Task f has only an item that is both done and deleted, so it counts
        // as having no live items.
        const QList<ItemSeed> seeds{
            {"a1", "a", 1, 1, kDue.addDays(1)},
            {"a2", "a", 0, 2},
            {"a3", "a", 1, 0, kDue, true},
            {"a4", "a", 0, 3, kDue, false, true},
            {"a5", "a", 2, 0, kDue},
            {"b1", "b", 0, 0, kDue},
            {"c1", "c", 0, 0, kDue},
            {"d1", "d", 0, 0, kDue},
            {"e1", "e", 0, 0, kDue},
            {"e2", "e", 5, 0, kDue.addDays(-1)},
            {"f1", "f", 0, 0, kDue, true, true},
        };
        for (const ItemSeed& seed : seeds)
            addItem(seed);
        // Must come after the seeding, or the tests that expect an empty queue would also see
        // whatever the seeds put there.
        clearQueue();
    }
    ~CheckItemDaoTest() override { setCurrentUserId(std::nullopt); }

    CheckItemDao& dao() { return db().checkItemDao(); }

    // The edit runs on the row before it is inserted, so the task is stored once in its final
    // state. An empty std::function throws when called, hence the check.
    void addTask(const QString& id, const std::function<void(TasksCompanion&)>& edit = {})
    {
        TasksCompanion row = TasksCompanion::insert(id, QStringLiteral("Задача ") + id);
        if (edit)
            edit(row);
        db().insert(db().tasks(), row);
    }

    // Writes the row directly instead of through the DAO, which lets a seed choose its own id,
    // position, timestamps and deleted state.
    void addItem(const ItemSeed& seed)
    {
        TaskCheckItemsCompanion row = TaskCheckItemsCompanion::insert(QString::fromUtf8(seed.id), QString::fromUtf8(seed.task),
                                                                      QStringLiteral("Шаг ") + QString::fromUtf8(seed.id));
        row.sortOrder = seed.sortOrder;
        row.createdAt = kLongAgo.addMSecs(seed.createdOffsetMs);
        row.updatedAt = kLongAgo;
        row.dueDate = seed.due;
        row.isCompleted = seed.done;
        row.deletedAt = seed.deleted ? std::optional(kLongAgo) : std::nullopt;
        db().insert(db().taskCheckItems(), row);
    }

    // Finds deleted rows as well, since it filters by id alone. The id must exist: the result is
    // dereferenced without a check.
    TaskCheckItemEntry item(const QString& id)
    {
        return *db().selectOne(db().taskCheckItems(), QStringLiteral("WHERE id = ?"), {id});
    }

    // A batch has to be completed to leave the queue. With nothing queued there is no batch, and
    // nothing to do.
    void clearQueue()
    {
        if (const auto batch = sync().nextCrudBatch(100000))
            sync().complete(*batch);
    }

    // Only looks: the batch is not completed, so its entries stay queued. No batch reads as an
    // empty list.
    QList<CrudEntry> queued()
    {
        const auto batch = sync().nextCrudBatch(100000);
        return batch ? batch->entries : QList<CrudEntry>();
    }

    static QStringList idsOf(const QList<TaskCheckItemEntry>& items)
    {
        QStringList ids;
        for (const TaskCheckItemEntry& entry : items)
            ids << entry.id;
        return ids;
    }
};

// For task a, order 0 gives a2, order 1 gives a3 then a1 by creation time, and order 2 gives a5;
// the deleted a4 is left out although a3, which is done, stays. The one-off query and the watch
// must agree, and a task that does not exist gives an empty list, not an error.
TEST_F(CheckItemDaoTest, ForTaskListsLiveItemsBySortOrderThenCreation)
{
    struct Case
    {
        const char* task = nullptr;
        QStringList expected;
    };
    const QList<Case> cases{
        {"a", {"a2", "a3", "a1", "a5"}},
        {"e", {"e1", "e2"}},
        {"f", {}},
        {"missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const QString task = QString::fromUtf8(c.task);
        EXPECT_EQ(idsOf(dao().forTask(task)), c.expected);
        const auto watched = dao().watchForTask(task);
        test::drainEvents();
        EXPECT_EQ(idsOf(watched->value().value()), c.expected);
    }
}

// Due date comes first, then sortOrder: e2 is due a day early, e1 (order 0) and a5 (order 2) share
// kDue, and a1 is due a day later. Items that are undated, done or deleted drop out, as do those
// of the completed, archived and deleted tasks b, c and d.
TEST_F(CheckItemDaoTest, DatedViewHoldsOpenDatedItemsOfOpenTasksByDueThenOrder)
{
    const auto dated = dao().watchOpenDatedWithTask();
    test::drainEvents();
    QStringList pairs;
    for (const CheckItemWithTask& row : dated->value().value())
        pairs << row.item.id + QLatin1Char('/') + row.task.id;
    EXPECT_EQ(pairs, (QStringList{"e2/e", "e1/e", "a5/a", "a1/a"}));

    // Completing the task takes its items out; the view follows the tasks table too.
    TasksCompanion completed;
    completed.isCompleted = true;
    db().update(db().tasks(), completed, QStringLiteral("id = 'e'"));
    test::drainEvents();
    ASSERT_EQ(dated->value().value().size(), 2);
    EXPECT_EQ(dated->value().value().first().item.id, QStringLiteral("a5"));
    EXPECT_EQ(dated->value().value().first().task.title, QStringLiteral("Задача a"));
}

TEST_F(CheckItemDaoTest, CountsCoverLiveItemsPerTaskAndLeaveOutTasksWithout)
{
    const auto counts = dao().watchOpenCountsByTask();
    test::drainEvents();
    // Each pair is done, then total, over live items: task a has a3 done out of a1, a2, a3 and a5.
    // Unlike the dated view, the counts ignore the task's own state, so b, c and d appear. Task f
    // has no live item and gets no entry at all.
    const QHash<QString, CheckItemCounts> expected{
        {QStringLiteral("a"), {1, 4}}, {QStringLiteral("b"), {0, 1}}, {QStringLiteral("c"), {0, 1}},
        {QStringLiteral("d"), {0, 1}}, {QStringLiteral("e"), {0, 2}},
    };
    EXPECT_EQ(counts->value().value(), expected);

    dao().toggleItem(QStringLiteral("e1"), true);
    dao().deleteItem(QStringLiteral("b1"));
    test::drainEvents();
    EXPECT_EQ(counts->value().value().value(QStringLiteral("e")), (CheckItemCounts{1, 2}));
    // Deleting the last live item removes the task's entry instead of leaving a zero count.
    EXPECT_FALSE(counts->value().value().contains(QStringLiteral("b")));
}

// The new position is the highest live sortOrder plus one, or 0 when nothing is live. Orders 0 and
// 3 give 4, so gaps are not filled. No task row named x is ever inserted; the DAO appends without
// one.
TEST_F(CheckItemDaoTest, AddItemGoesAfterTheLastLiveItem)
{
    struct Case
    {
        const char* name;
        QList<ItemSeed> existing;
        qint64 expected;
    };
    const QList<Case> cases{
        {"no items", {}, 0},
        {"live orders 0 and 3", {{"x1", "x", 0}, {"x2", "x", 3}}, 4},
        {"only deleted items", {{"x1", "x", 5, 0, std::nullopt, false, true}}, 0},
        {"a done live item counts, a deleted one does not",
         {{"x1", "x", 2, 0, std::nullopt, true}, {"x2", "x", 9, 0, std::nullopt, false, true}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Really removes the previous case's rows, including the one the DAO added, because the
        // cases reuse the ids x1 and x2 and the positions must start afresh.
        db().deleteWhere(db().taskCheckItems(), QStringLiteral("task_id = 'x'"));
        for (const ItemSeed& seed : c.existing)
            addItem(seed);
        const QString id = dao().addItem(QStringLiteral("x"), QStringLiteral("Новый"), std::nullopt, std::nullopt, 4);
        EXPECT_EQ(item(id).sortOrder, c.expected);
    }
}

TEST_F(CheckItemDaoTest, AddItemStoresItsFieldsWithOneStamp)
{
    setCurrentUserId(QStringLiteral("me"));
    const QDateTime before = QDateTime::currentDateTime();
    const QString id = dao().addItem(QStringLiteral("e"), QStringLiteral("  Купить хлеб "), QStringLiteral("p1"), kDue, 2);
    const TaskCheckItemEntry added = item(id);
    EXPECT_EQ(added.taskId, QStringLiteral("e"));
    EXPECT_EQ(added.title, QStringLiteral("Купить хлеб"));
    EXPECT_EQ(added.projectId, QStringLiteral("p1"));
    EXPECT_EQ(added.dueDate, kDue);
    EXPECT_EQ(added.priority, 2);
    // Task e already has orders 0 and 5, so the new item lands on 6.
    EXPECT_EQ(added.sortOrder, 6);
    EXPECT_EQ(added.userId, QStringLiteral("me"));
    EXPECT_FALSE(added.isCompleted);
    EXPECT_EQ(added.deletedAt, std::nullopt);
    EXPECT_GE(added.createdAt, before);
    EXPECT_EQ(added.updatedAt, added.createdAt);

    setCurrentUserId(std::nullopt);
    const TaskCheckItemEntry anonymous = item(dao().addItem(QStringLiteral("e"), QStringLiteral("Ещё"), std::nullopt, std::nullopt, 4));
    EXPECT_EQ(anonymous.userId, std::nullopt);
    EXPECT_EQ(anonymous.projectId, std::nullopt);
    EXPECT_EQ(anonymous.dueDate, std::nullopt);

    // The title is trimmed before it is checked, so blanks alone are refused, as are 241
    // characters.
    EXPECT_THROW(dao().addItem(QStringLiteral("e"), QStringLiteral("  "), std::nullopt, std::nullopt, 4), InvalidDataError);
    EXPECT_THROW(dao().addItem(QStringLiteral("e"), QString(241, QLatin1Char('x')), std::nullopt, std::nullopt, 4),
                 InvalidDataError);
}

// Reading the highest order and inserting the row must act as one step across connections. If both
// writers could read the same maximum, they would store the same position.
TEST_F(CheckItemDaoTest, ItemsAddedAtOnceFromTwoConnectionsGetDistinctPositions)
{
    // Declared outside the inner block so that the directory outlives the database prepared there,
    // which is closed before the writers start.
    test::TempDatabaseDir dir;
    {
        test::FileDatabase prepared(dir.path());
        prepared.database->insert(prepared.database->tasks(), TasksCompanion::insert(QStringLiteral("t"), QStringLiteral("Задача")));
    }
    std::barrier inStep(2); // both writers append at the same moment
    test::runOnParallelConnections(dir.path(), 2, [&](KorvaneDatabase& database, int writer) {
        try {
            for (int i = 0; i < 50; ++i) {
                inStep.arrive_and_wait();
                database.checkItemDao().addItem(QStringLiteral("t"), QStringLiteral("Шаг %1-%2").arg(writer).arg(i),
                                                std::nullopt, std::nullopt, 4);
            }
        } catch (...) {
            inStep.arrive_and_drop(); // the other writer must not wait for this one
            throw;
        }
    });
    test::FileDatabase check(dir.path());
    QSet<qint64> orders;
    for (const TaskCheckItemEntry& entry : check.database->checkItemDao().forTask(QStringLiteral("t")))
        orders.insert(entry.sortOrder);
    // Two writers with 50 items each make 100 rows; a shared position would shrink the set below
    // 100. Finding both 0 and 99 shows the numbering starts at zero and reaches the last append.
    EXPECT_EQ(orders.size(), 100);
    EXPECT_TRUE(orders.contains(0) && orders.contains(99));
}

// The cases run one after another on the same item a1, so each takes its expected row from what
// the previous case left behind. Comparing whole entries catches a write to a column that was not
// asked for.
TEST_F(CheckItemDaoTest, UpdateItemWritesOnlyTheGivenFieldsAndAlwaysStamps)
{
    struct Case
    {
        const char* name;
        CheckItemChanges changes;
        std::function<void(TaskCheckItemEntry&)> expectedEdit;
    };
    // A field left out means no change, while an explicit null clears the column; the first case
    // depends on that difference. Even an empty change set counts as one updated row and renews
    // updatedAt.
    const QList<Case> cases{
        {"only a due-date clear", {.dueDate = Value<QDateTime>::null()},
         [](TaskCheckItemEntry& i) { i.dueDate = std::nullopt; }},
        {"title trimmed", {.title = QStringLiteral("  Новое ")}, [](TaskCheckItemEntry& i) { i.title = QStringLiteral("Новое"); }},
        {"priority and due date", {.priority = 1, .dueDate = kDue.addDays(3)},
         [](TaskCheckItemEntry& i) {
             i.priority = 1;
             i.dueDate = kDue.addDays(3);
         }},
        {"nothing but the stamp", {}, [](TaskCheckItemEntry&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCheckItemEntry expected = item(QStringLiteral("a1"));
        const QDateTime before = QDateTime::currentDateTime();
        EXPECT_EQ(dao().updateItem(QStringLiteral("a1"), c.changes), 1);
        const TaskCheckItemEntry updated = item(QStringLiteral("a1"));
        EXPECT_GE(updated.updatedAt, before);
        c.expectedEdit(expected);
        // The exact stamp cannot be predicted, so it is copied over once it is known to be no
        // older than the call.
        expected.updatedAt = updated.updatedAt;
        EXPECT_EQ(updated, expected);
    }
    EXPECT_EQ(dao().updateItem(QStringLiteral("missing"), {.title = QStringLiteral("x")}), 0);
}

// Deleting keeps the row: it sets deletedAt and updatedAt to the same instant and leaves the
// completed flag as it was. The return value is the number of rows hit, 0 for an unknown id.
TEST_F(CheckItemDaoTest, ToggleAndDeleteStampTheirColumns)
{
    EXPECT_EQ(dao().toggleItem(QStringLiteral("a2"), true), 1);
    const TaskCheckItemEntry toggled = item(QStringLiteral("a2"));
    EXPECT_TRUE(toggled.isCompleted);
    EXPECT_GT(toggled.updatedAt, kLongAgo);

    EXPECT_EQ(dao().deleteItem(QStringLiteral("a2")), 1);
    const TaskCheckItemEntry deleted = item(QStringLiteral("a2"));
    ASSERT_TRUE(deleted.deletedAt.has_value());
    EXPECT_EQ(*deleted.deletedAt, deleted.updatedAt);
    EXPECT_TRUE(deleted.isCompleted);

    EXPECT_EQ(dao().toggleItem(QStringLiteral("missing"), true), 0);
    EXPECT_EQ(dao().deleteItem(QStringLiteral("missing")), 0);
}

// The returned ids are what makes undo exact. a3 was done beforehand, so it is not in the list and
// stays done when the list is reopened.
TEST_F(CheckItemDaoTest, CompleteAllReturnsTheItemsItCompletedAndReopenUndoesExactlyThose)
{
    QStringList completed = dao().completeAllForTask(QStringLiteral("a"));
    // Sorted here because the test does not rely on the order of the returned ids.
    completed.sort();
    EXPECT_EQ(completed, (QStringList{"a1", "a2", "a5"}));
    const QDateTime stamp = item(QStringLiteral("a1")).updatedAt;
    EXPECT_GT(stamp, kLongAgo);
    for (const char* id : {"a1", "a2", "a5"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(item(QString::fromUtf8(id)).isCompleted);
        EXPECT_EQ(item(QString::fromUtf8(id)).updatedAt, stamp);
    }
    EXPECT_EQ(item(QStringLiteral("a3")).updatedAt, kLongAgo) << "already done: untouched";
    EXPECT_FALSE(item(QStringLiteral("a4")).isCompleted) << "deleted: untouched";

    // Clears the writes of the first completion, so the empty-queue check below covers only the
    // two calls that find nothing open.
    clearQueue();
    EXPECT_TRUE(dao().completeAllForTask(QStringLiteral("a")).isEmpty());
    EXPECT_TRUE(dao().completeAllForTask(QStringLiteral("f")).isEmpty());
    EXPECT_TRUE(queued().isEmpty()) << "nothing to complete, nothing written";

    dao().reopenItems(completed);
    for (const char* id : {"a1", "a2", "a5"})
        EXPECT_FALSE(item(QString::fromUtf8(id)).isCompleted) << id;
    EXPECT_TRUE(item(QStringLiteral("a3")).isCompleted);
}

TEST_F(CheckItemDaoTest, ReopenTakesDeletedItemsEmptyListsAndLongLists)
{
    dao().reopenItems({});
    EXPECT_TRUE(queued().isEmpty());

    dao().reopenItems({QStringLiteral("f1")});
    EXPECT_FALSE(item(QStringLiteral("f1")).isCompleted) << "a deleted item in the list is reopened too";

    // More ids than one statement may bind under the limit of older SQLite builds.
    sqlite3_limit(db().connection().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    QStringList many;
    for (int i = 0; i < 2500; ++i)
        many << QStringLiteral("unknown-%1").arg(i);
    // The only real id is put last, so the check fails if just the first part of a long list is
    // handled. Unknown ids are passed over.
    many << QStringLiteral("a3");
    dao().reopenItems(many);
    EXPECT_FALSE(item(QStringLiteral("a3")).isCompleted);
}

} // namespace
} // namespace korvane

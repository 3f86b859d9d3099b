/*
 * Checks how the conflict DAO records edit intents and how it shows and resolves edit conflicts.
 * The tests plant conflict rows straight through the database with chosen ids and times, call the
 * DAO, then read the stored rows back without it, so a wrong write cannot be hidden by a matching
 * wrong read. The watched query has to be given a chance to refresh after each write, which
 * shownConflictId does before it looks at the value.
 */
#include "database/daos/task_conflict_dao.h"
#include "support/database_fixture.h"

#include <QDateTime>
#include <QRegularExpression>

namespace korvane {
namespace {

class TaskConflictDaoTest : public test::DatabaseFixture
{
protected:
    TaskConflictDao& dao() { return db().taskConflictDao(); }

    // Sets neither resolvedAt nor deletedAt, so the planted conflict starts out open. The explicit
    // id lets a test name the row later, and the explicit createdAt decides which conflict counts
    // as newest.
    void insertConflict(const QString& id, const QString& taskId, const QDateTime& createdAt)
    {
        TaskEditConflictsCompanion row = TaskEditConflictsCompanion::insert(taskId, 3, 4, QStringLiteral("{}"));
        row.id = id;
        row.createdAt = createdAt;
        db().insert(db().taskEditConflicts(), row);
    }

    // Finds the row whatever its state, resolved or not. The result is dereferenced directly, so
    // the id must belong to a stored row.
    TaskEditConflictEntry conflict(const QString& id)
    {
        return *db().selectOne(db().taskEditConflicts(), QStringLiteral("WHERE id = ?"), {id});
    }

    std::optional<QString> shownConflictId(const std::shared_ptr<LiveQuery<std::optional<TaskEditConflictEntry>>>& watched)
    {
        // The live query refreshes through events; without draining them first, the value from
        // before the last write could be read.
        test::drainEvents();
        const auto& shown = watched->value().value();
        return shown ? std::optional<QString>(shown->id) : std::nullopt;
    }

    const QDateTime m_base{QDate(2024, 3, 1), QTime(9, 0)};
};

TEST_F(TaskConflictDaoTest, EveryIntentIsKeptAsItsOwnRow)
{
    const QString fields = QStringLiteral("{\"title\":{\"base\":\"Alpha\",\"next\":\"Beta\"}}");
    dao().recordIntent(7, fields, QStringLiteral("t1"));
    dao().recordIntent(8, QStringLiteral("{}"), QStringLiteral("t1"));

    // The ids are generated, so sorting by base revision is what makes index 0 the intent recorded
    // with 7 and index 1 the one with 8.
    const auto intents = db().select(db().taskPatchIntents(), QStringLiteral("ORDER BY base_revision"));
    ASSERT_EQ(intents.size(), 2);
    EXPECT_EQ(intents[0].taskId, QStringLiteral("t1"));
    EXPECT_EQ(intents[0].baseRevision, 7);
    EXPECT_EQ(intents[0].fields, fields);
    EXPECT_NE(intents[0].id, intents[1].id);
    // Matches a random (version 4) UUID in lower case without braces: the third group starts with
    // 4 and the fourth with 8, 9, a or b.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuid.match(intents[0].id).hasMatch()) << intents[0].id.toStdString();
    EXPECT_TRUE(intents[0].createdAt.isValid());
    // The table is this device's alone: nothing is queued for upload.
    EXPECT_FALSE(sync().nextCrudBatch());
}

TEST_F(TaskConflictDaoTest, TheNewestOpenConflictIsShownUntilResolved)
{
    insertConflict(QStringLiteral("older"), QStringLiteral("t1"), m_base);
    insertConflict(QStringLiteral("newer"), QStringLiteral("t1"), m_base.addSecs(60));
    // This is the newest row of all, two minutes after the base, so a watch that ignored the task
    // id would show it instead of "newer".
    insertConflict(QStringLiteral("other task"), QStringLiteral("t2"), m_base.addSecs(120));
    const auto watched = dao().watchForTask(QStringLiteral("t1"));

    EXPECT_EQ(shownConflictId(watched), QStringLiteral("newer"));
    dao().resolveConflict(QStringLiteral("newer"), QStringLiteral("keep_server"));
    EXPECT_EQ(shownConflictId(watched), QStringLiteral("older"));
    // Only "older" is still open for t1 here, so "newer" must keep its keep_server resolution, as
    // checked below.
    dao().resolveAllForTask(QStringLiteral("t1"), QStringLiteral("dismissed"));
    EXPECT_EQ(shownConflictId(watched), std::nullopt);

    EXPECT_EQ(conflict(QStringLiteral("newer")).resolution, QStringLiteral("keep_server"));
    EXPECT_EQ(conflict(QStringLiteral("older")).resolution, QStringLiteral("dismissed"));
    EXPECT_FALSE(conflict(QStringLiteral("other task")).resolvedAt);
}

TEST_F(TaskConflictDaoTest, ADeletedConflictIsNotShown)
{
    insertConflict(QStringLiteral("c1"), QStringLiteral("t1"), m_base);
    // The update carries deletedAt and no resolution, so deletion alone has to hide the conflict.
    TaskEditConflictsCompanion deleted;
    deleted.deletedAt = m_base;
    db().update(db().taskEditConflicts(), deleted, QStringLiteral("id = ?"), {QStringLiteral("c1")});
    EXPECT_FALSE(dao().openConflictForTask(QStringLiteral("t1")));
}

TEST_F(TaskConflictDaoTest, ResolveAllKeepsEarlierResolutionsAndResolveOneRestamps)
{
    // A day before the creation time, so a fresh stamp from the DAO compares greater and an
    // untouched one stays equal.
    const QDateTime earlier = m_base.addDays(-1);
    insertConflict(QStringLiteral("done"), QStringLiteral("t1"), m_base);
    insertConflict(QStringLiteral("open"), QStringLiteral("t1"), m_base);
    TaskEditConflictsCompanion resolved;
    resolved.resolvedAt = earlier;
    resolved.resolution = QStringLiteral("keep_mine");
    db().update(db().taskEditConflicts(), resolved, QStringLiteral("id = ?"), {QStringLiteral("done")});

    dao().resolveAllForTask(QStringLiteral("t1"), QStringLiteral("dismissed"));
    EXPECT_EQ(conflict(QStringLiteral("done")).resolvedAt, earlier);
    EXPECT_EQ(conflict(QStringLiteral("done")).resolution, QStringLiteral("keep_mine"));
    EXPECT_EQ(conflict(QStringLiteral("open")).resolution, QStringLiteral("dismissed"));
    EXPECT_GT(*conflict(QStringLiteral("open")).resolvedAt, earlier);

    // Unlike resolving all, resolving by id overwrites a conflict that is already resolved, both
    // its time and its resolution.
    dao().resolveConflict(QStringLiteral("done"), QStringLiteral("keep_server"));
    EXPECT_GT(*conflict(QStringLiteral("done")).resolvedAt, earlier);
    EXPECT_EQ(conflict(QStringLiteral("done")).resolution, QStringLiteral("keep_server"));

    // An id with no row is accepted quietly; callers need not check that the conflict still
    // exists.
    EXPECT_NO_THROW(dao().resolveConflict(QStringLiteral("missing"), QStringLiteral("dismissed")));
}

} // namespace
} // namespace korvane

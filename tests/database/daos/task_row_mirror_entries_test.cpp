// The rows in memory keep a task in a compact form (shared texts, date-times without
// their optional's word, rare fields apart); the whole task made from one equals a
// fresh read of its stored row, for every field set and unset, and after every kind
// of write.
#include "database/daos/task_order_key.h"
#include "database/daos/task_row_mirror.h"
#include "project_rows_check.h"
#include "task_dao_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvane::test {
namespace {

// Writes task rows through the DAO fixture, lets a TaskRowMirror catch up, and compares what it
// holds with a select of the same table. One helper does the whole comparison: order by index,
// lookup by id, single accessors, and a second mirror built from nothing. The first test varies
// the field values, before and after the mirror's first read; the second runs a list of writes
// against one long-lived mirror and compares after each. Dates are offsets from 1 March 2026,
// 08:00, so (1, -15) is 2 March, 07:45; the minutes move the clock time and never the date.
QDateTime mirrorEntriesTime(int day, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 1).addDays(day), QTime(8, 0).addSecs(minute * 60));
}

// Every nullable column given a value, the fields few tasks have among them.
void setEveryField(TasksCompanion& task)
{
    task.note = QString(QStringLiteral("заметка ") + QString(5000, QLatin1Char('n')));
    task.dueDate = mirrorEntriesTime(1);
    task.deadline = mirrorEntriesTime(2, 30);
    task.reminderAt = mirrorEntriesTime(1, -15);
    task.recurrenceRule = QStringLiteral("every week");
    task.projectId = QStringLiteral("p1");
    task.sectionId = QStringLiteral("s1");
    task.priority = qint64(2);
    task.isCompleted = true;
    task.isArchived = true;
    // Negative on purpose of range: the value has to come back with its sign, as createdAt and
    // updatedAt have to come back with days before the base date.
    task.sortOrder = qint64(-7);
    task.createdAt = mirrorEntriesTime(-10);
    task.updatedAt = mirrorEntriesTime(-5);
    task.completedAt = mirrorEntriesTime(0, 45);
    task.deletedAt = mirrorEntriesTime(3);
    task.userId = QStringLiteral("u1");
    task.assigneeUserId = QStringLiteral("u2");
    task.location = QStringLiteral("Офис, переговорная 3");
    task.endsAt = mirrorEntriesTime(1, 90);
    // Zero is a fee that is set. A compact form that took 0 for "no fee" would give back
    // std::nullopt here and fail the comparison of whole tasks.
    task.feeAmount = qint64(0);
    task.feeCurrency = QStringLiteral("RUB");
    task.revision = qint64(42);
    task.updatedByUserId = QStringLiteral("u2");
}

class TaskRowMirrorEntriesTest : public TaskDaoFixture
{
protected:
    // Each task in memory, made whole, equals its stored row; no other task is held.
    void expectEntriesEqualStoredRows(TaskRowMirror& mirror, const char* step)
    {
        SCOPED_TRACE(step);
        // The mirror has to take in the latest writes before the select below, or the two sides
        // would show different moments.
        mirror.catchUp();
        const QList<TaskEntry> stored = db().select(db().tasks(), openTaskOrdering());
        // Equal sizes keep the indexing below in range. Together with the lookup of each stored id
        // further down, they also rule out a leftover row, such as one deleted from the table.
        ASSERT_EQ(qsizetype(mirror.ordered().size()), stored.size());
        for (size_t i = 0; i < mirror.ordered().size(); ++i)
            EXPECT_EQ(mirror.ordered()[i]->id(), stored[qsizetype(i)].id) << "the stored order, row " << i;
        for (const TaskEntry& task : stored) {
            SCOPED_TRACE(task.id.toStdString());
            const MirroredTask* row = mirror.find(task.id);
            ASSERT_NE(row, nullptr);
            // entry() rebuilds the whole task, while the accessors after it are asked one at a
            // time, so a wrong answer from a single accessor shows even when the rebuilt task is
            // right.
            EXPECT_EQ(row->entry(), task);
            EXPECT_EQ(row->title(), task.title);
            EXPECT_EQ(row->note(), task.note);
            EXPECT_EQ(row->deletedAt(), task.deletedAt);
            EXPECT_EQ(row->isDeleted(), task.deletedAt.has_value());
            EXPECT_EQ(row->isCompleted(), task.isCompleted);
            EXPECT_EQ(row->isArchived(), task.isArchived);
            EXPECT_EQ(row->projectId(), task.projectId);
        }
        // A first read of everything holds the same rows.
        TaskRowMirror fresh(db());
        // This mirror has seen none of the earlier steps, so a difference from the long-lived one
        // points at how that one followed the writes.
        fresh.catchUp();
        ASSERT_EQ(fresh.ordered().size(), mirror.ordered().size());
        for (size_t i = 0; i < fresh.ordered().size(); ++i) {
            // Compares addresses: the ordered list and the lookup by id must lead to the same row
            // object, not to two equal ones.
            EXPECT_EQ(fresh.ordered()[i], fresh.find(fresh.ordered()[i]->id()));
            EXPECT_EQ(fresh.ordered()[i]->entry(), mirror.ordered()[i]->entry()) << "row " << i;
            EXPECT_TRUE(fresh.ordered()[i]->sameTask(*mirror.ordered()[i])) << "row " << i;
        }
        expectProjectRowsFollowTheOrder(mirror, step);
    }

    void edit(const QString& id, const std::function<void(TasksCompanion&)>& change)
    {
        // Starts empty and holds what the callback assigns, so clearing a column takes an explicit
        // std::nullopt.
        TasksCompanion changes;
        change(changes);
        db().update(db().tasks(), changes, QStringLiteral("id = ?1"), {id});
    }
};

TEST_F(TaskRowMirrorEntriesTest, WholeTasksFromMemoryEqualTheStoredRowsForEveryFieldSetOrUnset)
{
    struct Case
    {
        const char* id;
        // Empty for "bare". Calling an empty std::function throws, so addTask has to check for one
        // before it applies the fields.
        std::function<void(TasksCompanion&)> fields;
    };
    const std::vector<Case> cases{
        {"bare", {}},
        {"every-field", setEveryField},
        {"note-only", [](TasksCompanion& task) { task.note = QString(20000, QLatin1Char('x')); }},
        {"empty-texts", [](TasksCompanion& task) {
             // A text that is set but empty differs from one that is unset: an optional holding ""
             // does not equal std::nullopt, so the row has to remember which of the two it was.
             task.note = QString(QLatin1String(""));
             task.location = QString(QLatin1String(""));
             task.recurrenceRule = QString(QLatin1String(""));
             task.assigneeUserId = QString(QLatin1String(""));
         }},
        {"fee-without-note", [](TasksCompanion& task) {
             // Rare fields without a note, and an amount below zero, so neither the note's
             // presence nor the sign can tell whether a fee is there.
             task.feeAmount = qint64(-250);
             task.feeCurrency = QStringLiteral("EUR");
         }},
        {"ends-only", [](TasksCompanion& task) { task.endsAt = mirrorEntriesTime(5); }},
        {"dates-only", [](TasksCompanion& task) {
             task.dueDate = mirrorEntriesTime(0);
             task.completedAt = mirrorEntriesTime(-1);
             task.isCompleted = true;
         }},
        {"deleted", [](TasksCompanion& task) { task.deletedAt = mirrorEntriesTime(-2); }},
        {"archived-only", [](TasksCompanion& task) { task.isArchived = true; }},
        // The texts of "every-field" with none of its state flags.
        {"every-field-open", [](TasksCompanion& task) {
             // Has to come first, since the lines below overwrite three of its values. completedAt
             // stays set while isCompleted is false, so a flag worked out from the time would be
             // wrong here.
             setEveryField(task);
             task.isCompleted = false;
             task.isArchived = false;
             task.deletedAt = std::nullopt;
         }},
        // Due at the epoch's first millisecond and before it: still after the undated.
        {"due-at-the-epoch", [](TasksCompanion& task) { task.dueDate = QDateTime::fromMSecsSinceEpoch(0); }},
        {"due-before-the-epoch", [](TasksCompanion& task) {
             // Gives a negative count of milliseconds, as the case above gives exactly 0; neither
             // value may be taken for "no due date".
             task.dueDate = QDateTime(QDate(1969, 7, 20), QTime(20, 17));
         }},
    };
    for (const Case& each : cases)
        addTask(QString::fromLatin1(each.id), each.fields);
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    expectEntriesEqualStoredRows(*mirror, "first read");
    // Written after the first read: these rows are read one by one.
    for (const Case& each : cases)
        addTask(QStringLiteral("later-") + QString::fromLatin1(each.id), each.fields);
    // The twelve cases are now held twice, 24 rows in all, and the rows from the first read are
    // compared again along with the new ones.
    expectEntriesEqualStoredRows(*mirror, "rows read one by one");
}

TEST_F(TaskRowMirrorEntriesTest, WholeTasksFromMemoryFollowEveryKindOfWrite)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"), setEveryField);
    addTask(QStringLiteral("c"), [](TasksCompanion& task) { task.note = QStringLiteral("короткая"); });
    addTask(QStringLiteral("d"), [](TasksCompanion& task) { task.priority = qint64(1); });
    const std::shared_ptr<TaskRowMirror> mirror = tasks().rowMirror();
    expectEntriesEqualStoredRows(*mirror, "first read");

    struct Write
    {
        const char* name;
        std::function<void()> run;
    };
    // The writes build on one another and must stay in this order: "d" is completed before it is
    // deleted, "c" is edited and then moved, and "a" is filled before it is replaced.
    const std::vector<Write> writes{
        {"edit: every field set", [&] { edit(QStringLiteral("a"), setEveryField); }},
        {"edit: every field cleared", [&] {
             // "b" began with all these fields set. Priority, sort order, revision, createdAt and
             // updatedAt are not named here and are left alone.
             edit(QStringLiteral("b"), [](TasksCompanion& task) {
                 task.note = std::nullopt;
                 task.dueDate = std::nullopt;
                 task.deadline = std::nullopt;
                 task.reminderAt = std::nullopt;
                 task.recurrenceRule = std::nullopt;
                 task.projectId = std::nullopt;
                 task.sectionId = std::nullopt;
                 task.isCompleted = false;
                 task.isArchived = false;
                 task.completedAt = std::nullopt;
                 task.deletedAt = std::nullopt;
                 task.userId = std::nullopt;
                 task.assigneeUserId = std::nullopt;
                 task.location = std::nullopt;
                 task.endsAt = std::nullopt;
                 task.feeAmount = std::nullopt;
                 task.feeCurrency = std::nullopt;
                 task.updatedByUserId = std::nullopt;
             });
         }},
        {"edit: title and note, same place", [&] {
             edit(QStringLiteral("c"), [](TasksCompanion& task) {
                 task.title = QStringLiteral("Новое название");
                 task.note = QString(3000, QLatin1Char('z'));
             });
         }},
        {"complete", [&] {
             edit(QStringLiteral("d"), [](TasksCompanion& task) {
                 task.isCompleted = true;
                 task.completedAt = mirrorEntriesTime(0);
             });
         }},
        {"move", [&] {
             // Changes values a task can be sorted by, so the row may have to change its place in
             // ordered() as well as its contents; the index-by-index comparison covers both.
             edit(QStringLiteral("c"), [](TasksCompanion& task) {
                 task.priority = qint64(1);
                 task.sortOrder = qint64(-100);
                 task.dueDate = mirrorEntriesTime(4);
             });
         }},
        {"delete", [&] { db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("d")}); }},
        {"download: a row replaced under its id", [&] {
             // SQLite's replace removes the old row and inserts a new one, so columns not given
             // here fall back to their defaults. Nothing of the earlier full edit of "a", such as
             // its location, may linger in memory.
             TasksCompanion task = TasksCompanion::insert(QStringLiteral("a"), QStringLiteral("С сервера"));
             task.note = QStringLiteral("с сервера");
             task.projectId = QStringLiteral("p9");
             db().insert(db().tasks(), task, InsertMode::InsertOrReplace);
         }},
        {"download: many rows", [&] {
             for (int i = 0; i < 40; ++i) {
                 addTask(QStringLiteral("many-%1").arg(i), [i](TasksCompanion& task) {
                     if (i % 2)
                         setEveryField(task);
                     // Set after setEveryField, which writes -7: many-3 ends with sort order 3,
                     // not -7.
                     task.sortOrder = qint64(i);
                 });
             }
         }},
    };
    for (const Write& write : writes) {
        write.run();
        // Comparing after each write ties a failure to the step named in the trace. The forty
        // inserts of the last step reach the mirror in a single catchUp().
        expectEntriesEqualStoredRows(*mirror, write.name);
    }
}

} // namespace
} // namespace korvane::test

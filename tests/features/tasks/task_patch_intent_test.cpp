/*
 * Follows an edit of a stored task to the intent row kept for it. TaskPatchBuilder::forEdit
 * compares the edit with the task and yields a patch of the fields that differ, in an order that
 * does not depend on the edit. recordTaskPatchIntent stores such a patch with the task's id and
 * revision, and tells whether there was anything to store. The row belongs to the transaction
 * around it, so it goes when the edit fails.
 */
#include "database/daos/task_conflict_dao.h"
#include "features/tasks/domain/task_patch_builder.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

// The expected JSON takes its numbers from the same local times as the edits, so it holds in
// whatever time zone the test runs.
QString millis(const QDateTime& value)
{
    return QString::number(value.toMSecsSinceEpoch());
}

TaskEntry storedTask()
{
    TaskEntry task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Alpha");
    task.priority = 4;
    // The patch takes this as its base revision, the state the edit started from.
    task.revision = 12;
    task.dueDate = QDateTime(QDate(2024, 3, 30), QTime(9, 0));
    task.reminderAt = QDateTime(QDate(2024, 3, 30), QTime(8, 45));
    task.projectId = QStringLiteral("p1");
    // Set so that clearing the section in an edit is a real difference from the stored task.
    task.sectionId = QStringLiteral("s1");
    task.note = QStringLiteral("заметка");
    task.feeAmount = 1000;
    return task;
}

// An edit as the repository writes it: the trimmed title and the priority always.
TasksCompanion edit(const QString& title = QStringLiteral("Alpha"), qint64 priority = 4)
{
    TasksCompanion changes;
    // The other columns stay unset, which means "not edited" and gives no field. Value::null() is
    // something else: it clears the column and gives a field whose next value is null.
    changes.title = title;
    changes.priority = priority;
    return changes;
}

TEST(TaskPatchIntentTest, AnEditBecomesFieldsInTheirFixedOrder)
{
    const TaskEntry task = storedTask();
    const QDateTime movedDue(QDate(2024, 3, 31), QTime(9, 0)); // across the clock change
    // Both times move by one calendar day, so the reminder stays 15 minutes ahead of the due date.
    const QDateTime movedReminder(QDate(2024, 3, 31), QTime(8, 45));
    struct Case
    {
        const char* name;
        TasksCompanion edit;
        QString fields; // empty: no intent
    };
    // The numbered places in the JSON are filled with milliseconds. In the last case %2 stands
    // twice, because the due date and the deadline move to the same time.
    const QList<Case> cases{
        {"rename", edit(QStringLiteral("Beta")), QStringLiteral(R"({"title":{"base":"Alpha","next":"Beta"}})")},
        {"priority p4 to p1", edit(QStringLiteral("Alpha"), 1), QStringLiteral(R"({"priority":{"base":4,"next":1}})")},
        {"the same values again", edit().copyWith([&](TasksCompanion& c) {
             // These columns are set, but to what the task already holds, so being present in the
             // edit is not enough to become a field.
             c.note = task.note;
             c.dueDate = task.dueDate;
             c.projectId = task.projectId;
             c.feeAmount = task.feeAmount;
         }),
         QString()},
        {"due date cleared", edit().copyWith([](TasksCompanion& c) { c.dueDate = Value<QDateTime>::null(); }),
         QStringLiteral(R"({"due_date":{"base":%1,"next":null}})").arg(millis(*task.dueDate))},
        {"due date moved with its reminder", edit().copyWith([&](TasksCompanion& c) {
             c.dueDate = movedDue;
             c.reminderAt = movedReminder;
         }),
         QStringLiteral(R"({"due_date":{"base":%1,"next":%2},"reminder_at":{"base":%3,"next":%4}})")
             .arg(millis(*task.dueDate), millis(movedDue), millis(*task.reminderAt), millis(movedReminder))},
        {"project moved: the cleared section is not sent", edit().copyWith([](TasksCompanion& c) {
             c.projectId = QStringLiteral("p2");
             c.sectionId = Value<QString>::null();
         }),
         QStringLiteral(R"({"project_id":{"base":"p1","next":"p2"}})")},
        {"to the inbox", edit().copyWith([](TasksCompanion& c) { c.projectId = Value<QString>::null(); }),
         QStringLiteral(R"({"project_id":{"base":"p1","next":null}})")},
        {"every kind of field, in the fixed order", edit(QStringLiteral("Beta"), 2).copyWith([&](TasksCompanion& c) {
             // The columns are set in the reverse of the expected order, from the currency back to
             // the note.
             c.feeCurrency = QStringLiteral("USD");
             c.feeAmount = 1250;
             c.location = QStringLiteral("Офис");
             c.projectId = QStringLiteral("p2");
             c.recurrenceRule = QStringLiteral("monthly:1:31");
             c.endsAt = movedDue.addSecs(3600);
             c.reminderAt = Value<QDateTime>::null();
             c.deadline = movedDue;
             c.dueDate = movedDue;
             c.note = Value<QString>::null();
         }),
         QStringLiteral(R"({"title":{"base":"Alpha","next":"Beta"},"priority":{"base":4,"next":2},)"
                        R"("note":{"base":"заметка","next":null},"due_date":{"base":%1,"next":%2},)"
                        R"("deadline":{"base":null,"next":%2},"reminder_at":{"base":%3,"next":null},)"
                        R"("ends_at":{"base":null,"next":%4},"recurrence_rule":{"base":null,"next":"monthly:1:31"},)"
                        R"("project_id":{"base":"p1","next":"p2"},"location":{"base":null,"next":"Офис"},)"
                        R"("fee_amount":{"base":1000,"next":1250},"fee_currency":{"base":null,"next":"USD"}})")
             .arg(millis(*task.dueDate), millis(movedDue), millis(*task.reminderAt), millis(movedDue.addSecs(3600)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskPatch patch = TaskPatchBuilder::forEdit(task, c.edit);
        EXPECT_EQ(patch.taskId(), QStringLiteral("t1"));
        EXPECT_EQ(patch.baseRevision(), 12);
        // An empty expected text stands for an empty patch, which still carries the task id and
        // the revision checked above.
        EXPECT_EQ(patch.isEmpty(), c.fields.isEmpty());
        if (!c.fields.isEmpty()) {
            EXPECT_EQ(patch.encodeFields(), c.fields);
        }
    }
}

TEST(TaskPatchIntentTest, TheTitleIsComparedTrimmed)
{
    // "  Alpha \n" trims to "Alpha", the stored title, so spaces around a title make no change.
    EXPECT_TRUE(TaskPatchBuilder::forEdit(storedTask(), edit(QStringLiteral("  Alpha \n"))).isEmpty());
}

class TaskPatchIntentRecordingTest : public test::DatabaseFixture
{
protected:
    // Reads the table anew at each call, so the tests see what was stored and not just what was
    // returned.
    QList<TaskPatchIntentEntry> intents() { return db().select(db().taskPatchIntents()); }
};

TEST_F(TaskPatchIntentRecordingTest, AChangingEditStoresOneIntentAndAnUnchangedOneNone)
{
    // The task is not put into the database here: the patch is made from the entry passed in.
    const TaskEntry task = storedTask();
    // edit() repeats the stored title and priority 4, so the patch is empty, the call returns
    // false and no row is written.
    EXPECT_FALSE(recordTaskPatchIntent(db().taskConflictDao(), task, edit()));
    EXPECT_TRUE(intents().isEmpty());

    EXPECT_TRUE(recordTaskPatchIntent(db().taskConflictDao(), task, edit(QStringLiteral("Beta"))));
    const QList<TaskPatchIntentEntry> stored = intents();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].taskId, QStringLiteral("t1"));
    EXPECT_EQ(stored[0].baseRevision, 12);
    // The row keeps the fields as JSON text, in the form encodeFields() gives.
    EXPECT_EQ(stored[0].fields, QStringLiteral(R"({"title":{"base":"Alpha","next":"Beta"}})"));
}

TEST_F(TaskPatchIntentRecordingTest, TheIntentIsRolledBackWithAFailedEdit)
{
    // The exception has to come out of transaction() as well, so that the caller learns of the
    // failed edit.
    EXPECT_THROW(db().transaction([&] {
        recordTaskPatchIntent(db().taskConflictDao(), storedTask(), edit(QStringLiteral("Beta")));
        // Thrown after the intent is recorded, so there is a row to roll back; thrown earlier, the
        // empty table would prove nothing.
        throw std::runtime_error("the activity entry failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(intents().isEmpty());
}

} // namespace
} // namespace korvane

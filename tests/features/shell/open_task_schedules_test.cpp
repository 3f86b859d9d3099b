// The schedules the root state follows: an entry for each open task that has a time
// to alert of (reminder, due date or deadline), none for the others, and a task that
// gains or loses its last time comes or goes.
#include "database/daos/task_dao_test_support.h"
#include "features/shell/application/open_task_schedules.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const QDateTime kDue(QDate(2026, 3, 10), QTime(9, 0));

class OpenTaskSchedulesTest : public TaskDaoFixture
{
protected:
    QStringList scheduledIds(const LiveTaskSchedules& schedules)
    {
        drainEvents();
        if (!schedules->value().hasData())
            return {QStringLiteral("(no value)")};
        QStringList ids = schedules->value().value().keys();
        ids.sort();
        return ids;
    }
};

TEST_F(OpenTaskSchedulesTest, OnlyOpenTasksWithATimeHaveAnEntry)
{
    addTask(QStringLiteral("due"), [](TasksCompanion& task) { task.dueDate = kDue; });
    addTask(QStringLiteral("deadline"), [](TasksCompanion& task) { task.deadline = kDue; });
    addTask(QStringLiteral("reminder"), [](TasksCompanion& task) { task.reminderAt = kDue; });
    addTask(QStringLiteral("undated"));
    addTask(QStringLiteral("done"), [](TasksCompanion& task) {
        task.dueDate = kDue;
        task.isCompleted = true;
        task.completedAt = kDue;
    });
    const LiveTaskSchedules schedules = watchOpenTaskSchedules(db());
    EXPECT_EQ(scheduledIds(schedules), (QStringList{QStringLiteral("deadline"), QStringLiteral("due"), QStringLiteral("reminder")}));
    EXPECT_EQ(schedules->value().value().value(QStringLiteral("due")), TaskSchedule({}, kDue, {}, {}));

    // The last time taken away: the task leaves; a time given: it comes.
    tasks().updateTaskDetails(QStringLiteral("due"), {.dueDate = Value<QDateTime>::null()});
    tasks().updateTaskDetails(QStringLiteral("undated"), {.reminderAt = kDue});
    EXPECT_EQ(scheduledIds(schedules), (QStringList{QStringLiteral("deadline"), QStringLiteral("reminder"), QStringLiteral("undated")}));

    // One time of two taken away: the entry stays, with the time left.
    tasks().updateTaskDetails(QStringLiteral("undated"), {.dueDate = kDue});
    tasks().updateTaskDetails(QStringLiteral("undated"), {.reminderAt = Value<QDateTime>::null()});
    EXPECT_EQ(scheduledIds(schedules), (QStringList{QStringLiteral("deadline"), QStringLiteral("reminder"), QStringLiteral("undated")}));
    EXPECT_EQ(schedules->value().value().value(QStringLiteral("undated")), TaskSchedule({}, kDue, {}, {}));
}

} // namespace
} // namespace korvane::test

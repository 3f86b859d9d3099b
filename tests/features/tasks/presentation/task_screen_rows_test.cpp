#include "features/tasks/presentation/task_screen_rows.h"

#include "features/tasks/presentation/task_row_stretches.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

QList<TaskEntry> tasks(const QString& prefix, int count)
{
    QList<TaskEntry> result;
    for (int i = 0; i < count; ++i) {
        TaskEntry task;
        task.id = prefix + QString::number(i);
        task.title = QStringLiteral("Задача ") + task.id;
        result << task;
    }
    return result;
}

QList<CheckItemWithTask> subtasks(int count)
{
    QList<CheckItemWithTask> result;
    for (int i = 0; i < count; ++i) {
        CheckItemWithTask subtask;
        subtask.item.id = QStringLiteral("c") + QString::number(i);
        subtask.task.id = QStringLiteral("parent");
        result << subtask;
    }
    return result;
}

QStringList keys(const QList<TaskListRow>& rows)
{
    QStringList result;
    for (const TaskListRow& row : rows)
        result << row.key();
    return result;
}

struct TodayCase
{
    const char* name;
    int overdue;
    int today;
    int subtasks;
    int completed;
    QStringList expected;
};

// Every block in its place, none when it has nothing; the list holds no spare room,
// since with thousands of rows of this size the slack of a grown list is megabytes.
// A row's assignee is held apart from the row; rows made apart with the same
// assignee are the same row (a fresh build matches the list shown), another is not.
TEST(TaskRowContext, RowsMadeApartWithTheSameAssigneeAreEqual)
{
    TaskRowContext context;
    context.assignee = [](const TaskEntry& task) -> std::optional<TaskTileAssignee> {
        if (task.id == QStringLiteral("nobody"))
            return std::nullopt;
        return TaskTileAssignee{task.id == QStringLiteral("b") ? QStringLiteral("Борис") : QStringLiteral("Анна"),
                                QStringLiteral("u-") + task.id, std::nullopt};
    };
    const QList<TaskEntry> all = tasks(QString(), 1);
    TaskEntry a = all.front();
    a.id = QStringLiteral("a");
    TaskEntry b = a;
    b.id = QStringLiteral("b");
    TaskEntry nobody = a;
    nobody.id = QStringLiteral("nobody");

    const TaskListRow first = context.rowFor(a);
    const TaskListRow second = context.rowFor(a);
    ASSERT_TRUE(first.assignee);
    EXPECT_EQ(first.assignee->displayName, QStringLiteral("Анна"));
    EXPECT_EQ(first, second);
    TaskListRow renamed = second;
    renamed.setAssignee(TaskTileAssignee{QStringLiteral("Анна П."), QStringLiteral("u-a"), std::nullopt});
    EXPECT_NE(first, renamed);
    TaskListRow dropped = second;
    dropped.setAssignee(std::nullopt);
    EXPECT_NE(first, dropped);
    EXPECT_FALSE(context.rowFor(nobody).assignee);
    EXPECT_EQ(context.rowFor(nobody), context.rowFor(nobody));
    EXPECT_NE(context.rowFor(b).assignee->displayName, first.assignee->displayName);
}

TEST(TodayRows, BlocksInOrderWithoutSpareRoom)
{
    const QDate day(2026, 3, 9);
    const QString add = QStringLiteral("a:2026-03-09");
    const QList<TodayCase> cases{
        {"only today's header", 0, 0, 0, 0, {"h:today", "g:before-add", add}},
        {"every block", 2, 1, 1, 1,
         {"h:overdue", "t:o0", "t:o1", "g:after-overdue", "h:today", "t:d0", "g:before-subtasks", "h:subtasks", "s:c0",
          "g:before-add", add, "g:before-done", "h:done", "t:x0"}},
        {"today and done", 0, 2, 0, 1, {"h:today", "t:d0", "t:d1", "g:before-add", add, "g:before-done", "h:done", "t:x0"}},
        {"overdue and subtasks", 1, 0, 2, 0,
         {"h:overdue", "t:o0", "g:after-overdue", "h:today", "g:before-subtasks", "h:subtasks", "s:c0", "s:c1", "g:before-add", add}},
    };
    for (const TodayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TaskListRow> rows = todayRows(tasks(QStringLiteral("o"), c.overdue), tasks(QStringLiteral("d"), c.today),
                                                  tasks(QStringLiteral("x"), c.completed), subtasks(c.subtasks), day, {});
        EXPECT_EQ(keys(rows), c.expected);
        EXPECT_EQ(rows.capacity(), rows.size());
    }
}

TEST(TodayRows, ManyTasksLeaveNoSpareRoom)
{
    const QList<TaskListRow> rows = todayRows(tasks(QStringLiteral("o"), 3'000), tasks(QStringLiteral("d"), 7'000),
                                              tasks(QStringLiteral("x"), 500), subtasks(40), QDate(2026, 3, 9), {});
    EXPECT_EQ(rows.size(), 3'000 + 7'000 + 500 + 40 + 9);
    EXPECT_EQ(rows.capacity(), rows.size());
    EXPECT_EQ(rows.at(1).task.id, QStringLiteral("o0"));
    EXPECT_EQ(rows.last().task.id, QStringLiteral("x499"));
}

// Made a stretch at a time, of any length (one row, a stretch ending inside a run of
// tasks or on a made row, longer than what is left), Today's rows are the rows made
// at once: the same rows in the same order, the last stretch the only short one, and
// no spare room.
TEST(TodayRows, StretchesOfAnyLengthMakeTheSameRows)
{
    const QDate day(2026, 3, 9);
    const QList<TaskEntry> overdue = tasks(QStringLiteral("o"), 7);
    const QList<TaskEntry> today = tasks(QStringLiteral("d"), 3);
    const QList<TaskEntry> completed = tasks(QStringLiteral("x"), 2);
    const QList<CheckItemWithTask> checks = subtasks(2);
    const QList<TaskListRow> atOnce = todayRows(overdue, today, completed, checks, day, {});
    for (const qsizetype stretch : {1, 2, 3, 8, 9, 10, 1000}) {
        SCOPED_TRACE(stretch);
        const TaskRowStretches stretches = todayRowStretches(overdue, today, completed, checks, day, {});
        QList<TaskListRow> rows;
        int calls = 0;
        bool ended = false;
        while (!ended && calls <= atOnce.size()) {
            const QList<TaskListRow> more = stretches.rows(rows.size(), stretch);
            ++calls;
            EXPECT_LE(more.size(), stretch);
            EXPECT_EQ(more.capacity(), more.size());
            ended = more.size() < stretch;
            rows += more;
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(calls, atOnce.size() / stretch + 1);
        EXPECT_EQ(keys(rows), keys(atOnce));
        EXPECT_EQ(rows, atOnce);
    }
    // Nothing but made rows, and the tasks of one run, end as they should too.
    EXPECT_EQ(keys(todayRowStretches({}, {}, {}, {}, day, {}).makeAll()),
              QStringList({"h:today", "g:before-add", "a:2026-03-09"}));
    TaskRowStretches onlyTasks{TaskRowContext()};
    onlyTasks.addTasks(tasks(QStringLiteral("t"), 4), true);
    const QList<TaskListRow> rows = onlyTasks.rows(0, 2) + onlyTasks.rows(2, 2);
    EXPECT_TRUE(onlyTasks.rows(4, 2).isEmpty());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows.at(2).lastInGroup);
    EXPECT_TRUE(rows.at(3).lastInGroup);
}

TEST(GroupedTaskRows, HeadersTasksAndAddRowWithoutSpareRoom)
{
    const QList<GroupedTasks> groups{{QStringLiteral("Первая"), tasks(QStringLiteral("a"), 2)},
                                     {QStringLiteral("Вторая"), tasks(QStringLiteral("b"), 1)}};
    const QList<TaskListRow> rows = groupedTaskRows(groups, true, {}, true);
    EXPECT_EQ(keys(rows), (QStringList{"h:group:Первая", "t:a0", "t:a1", "h:group:Вторая", "t:b0", "g:before-add", "a:"}));
    EXPECT_TRUE(rows.at(2).lastInGroup);
    EXPECT_FALSE(rows.at(1).lastInGroup);
    EXPECT_EQ(rows.capacity(), rows.size());
}


// A grouped list without headers made a stretch at a time (a long inbox filling) is
// the list made at once: groups taken by their positions in the shared tasks, the
// last task of each group marked, the add row at the end, an empty group left out.
TEST(GroupedTaskRows, StretchesByPositionMakeTheRowsMadeAtOnce)
{
    const QList<TaskEntry> source = tasks(QStringLiteral("t"), 6);
    const std::vector<GroupedPositions> groups{{QString(), {4, 0, 2}}, {QString(), {}}, {QString(), {5, 1}}};
    const QList<TaskListRow> atOnce = groupedTaskRows(source, groups, false, {});
    ASSERT_EQ(keys(atOnce), (QStringList{"t:t4", "t:t0", "t:t2", "t:t5", "t:t1", "g:before-add", "a:"}));
    const TaskRowStretches stretches = groupedTaskRowStretches(source, groups, {});
    for (const qsizetype stretch : {1, 2, 3, 7, 100}) {
        SCOPED_TRACE(stretch);
        QList<TaskListRow> rows;
        for (QList<TaskListRow> more; (more = stretches.rows(rows.size(), stretch)).size() == stretch;)
            rows += more;
        rows += stretches.rows(rows.size(), stretch);
        EXPECT_EQ(rows, atOnce);
    }
    EXPECT_EQ(stretches.rows(2, 2), atOnce.mid(2, 2));
}

} // namespace
} // namespace korvane

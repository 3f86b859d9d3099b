#pragma once

#include "database/sqlite/sql_value.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace korvane {

class Connection;
struct MirroredTask;

// The tasks of a list over the in-memory rows: the test of a row and, where given,
// the same condition in SQL, which answers while the rows are still being read into
// memory at start-up.
struct TaskFilter
{
    // Whether a stored task belongs to the list.
    using Test = std::function<bool(const MirroredTask&)>;

    Test test;
    QString where;
    QList<SqlValue> arguments;

    // Open tasks without a project.
    static TaskFilter inbox(bool includeCompleted = false);
    // Due on the local calendar day of `now`. With `includeDeadlineDriven`, also
    // tasks whose deadline is that day and that are undated or due after it.
    static TaskFilter today(const QDateTime& now, bool includeDeadlineDriven = false);
    // Due before the local day of `now`. With `includeDeadlineDriven`, also tasks
    // whose deadline has passed and that are undated or due after that day.
    static TaskFilter overdue(const QDateTime& now, bool includeDeadlineDriven = false);
    // Both of the above with their deadlines, what the Today screen shows: due before
    // the end of the local day of `now`, or undated or due after it with a deadline
    // before that end. Its condition is one range on the open tasks' dates.
    static TaskFilter todayAndOverdue(const QDateTime& now);
    // Due on or after the start of the local day of `now`.
    static TaskFilter upcoming(const QDateTime& now);
    static TaskFilter assignedTo(const QString& userId);

    // Also leaves out the tasks assigned to someone other than `userId`.
    TaskFilter keepingOnlyAssignedTo(const QString& userId) const;

    // The SQL condition's queries, in the open-task order, holding copies only, so
    // that they run on any connection. Only for a filter with a condition.
    std::function<QList<TaskEntry>(Connection&)> selectQuery(const TasksTable& table) const;
    // The first `count` tasks in the order a screen shows them by hand (see
    // manualTaskOrdering), as selectQuery() holding copies only.
    std::function<QList<TaskEntry>(Connection&)> firstInManualOrderQuery(const TasksTable& table, int count) const;
    std::function<int(Connection&)> countQuery() const;

private:
    std::function<QList<TaskEntry>(Connection&)> selectWith(const TasksTable& table, const QString& clause) const;
};

} // namespace korvane

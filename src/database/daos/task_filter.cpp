#include "database/daos/task_filter.h"

#include "database/daos/local_day.h"
#include "database/daos/shared_task_texts.h"
#include "database/daos/task_order_key.h"
#include "database/daos/task_row_mirror.h"
#include "database/daos/task_visibility.h"
#include "database/korvane_database.h"

#include <optional>

namespace korvane {

namespace {

using task_visibility::isVisible;
using task_visibility::isVisibleOpen;
using task_visibility::kIsVisibleOpen;
using task_visibility::visibility;

// The due date as stored, worked out once when the row was read.
std::optional<qint64> dueMillisOf(const MirroredTask& row)
{
    return row.order.hasDue() ? std::optional(row.order.dueMillis) : std::nullopt;
}

} // namespace

// Each filter says the same twice, as a test of a row in memory and in SQL; the
// randomized list tests hold the two to the same answers.

TaskFilter TaskFilter::inbox(bool includeCompleted)
{
    return {[includeCompleted](const MirroredTask& row) {
                return (includeCompleted ? isVisible(row) : isVisibleOpen(row)) && !row.projectId();
            },
            visibility(includeCompleted) + QStringLiteral(" AND project_id IS NULL"),
            {}};
}

TaskFilter TaskFilter::today(const QDateTime& now, bool includeDeadlineDriven)
{
    const LocalDay day = LocalDay::of(now);
    return {[day, includeDeadlineDriven](const MirroredTask& row) {
                if (!isVisibleOpen(row))
                    return false;
                const std::optional<qint64> due = dueMillisOf(row);
                if (due && *due >= day.start && *due < day.end)
                    return true;
                // A deadline today pulls in a task only when nothing else dates it today or before.
                if (!includeDeadlineDriven || !row.deadline())
                    return false;
                const qint64 deadline = toSqlMillis(*row.deadline());
                return deadline >= day.start && deadline < day.end && (!due || *due >= day.end);
            },
            kIsVisibleOpen
                + (includeDeadlineDriven ? QStringLiteral(" AND ((due_date >= ? AND due_date < ?) OR (deadline >= ? AND deadline < ? "
                                                          "AND (due_date IS NULL OR due_date >= ?)))")
                                         : QStringLiteral(" AND due_date >= ? AND due_date < ?")),
            includeDeadlineDriven ? QList<SqlValue>{day.start, day.end, day.start, day.end, day.end}
                                  : QList<SqlValue>{day.start, day.end}};
}

TaskFilter TaskFilter::overdue(const QDateTime& now, bool includeDeadlineDriven)
{
    const LocalDay day = LocalDay::of(now);
    return {[day, includeDeadlineDriven](const MirroredTask& row) {
                if (!isVisibleOpen(row))
                    return false;
                const std::optional<qint64> due = dueMillisOf(row);
                if (due && *due < day.start)
                    return true;
                // A passed deadline makes a task overdue only when it is undated or due after
                // today: a task due today stays in today's list.
                if (!includeDeadlineDriven || !row.deadline())
                    return false;
                return toSqlMillis(*row.deadline()) < day.start && (!due || *due >= day.end);
            },
            kIsVisibleOpen
                + (includeDeadlineDriven
                       ? QStringLiteral(" AND (due_date < ? OR (deadline < ? AND (due_date IS NULL OR due_date >= ?)))")
                       : QStringLiteral(" AND due_date < ?")),
            includeDeadlineDriven ? QList<SqlValue>{day.start, day.start, day.end} : QList<SqlValue>{day.start}};
}

TaskFilter TaskFilter::todayAndOverdue(const QDateTime& now)
{
    const qint64 end = LocalDay::of(now).end;
    return {[today = today(now, true).test, overdue = overdue(now, true).test](const MirroredTask& row) {
                return today(row) || overdue(row);
            },
            kIsVisibleOpen + QStringLiteral(" AND (due_date < ? OR (deadline < ? AND (due_date IS NULL OR due_date >= ?)))"),
            {end, end, end}};
}

TaskFilter TaskFilter::upcoming(const QDateTime& now)
{
    const qint64 start = LocalDay::of(now).start;
    return {[start](const MirroredTask& row) {
                const std::optional<qint64> due = dueMillisOf(row);
                return isVisibleOpen(row) && due && *due >= start;
            },
            kIsVisibleOpen + QStringLiteral(" AND due_date >= ?"),
            {start}};
}

TaskFilter TaskFilter::assignedTo(const QString& userId)
{
    return {[userId](const MirroredTask& row) { return isVisibleOpen(row) && row.assigneeUserId() == userId; },
            kIsVisibleOpen + QStringLiteral(" AND assignee_user_id = ?"),
            {userId}};
}

TaskFilter TaskFilter::keepingOnlyAssignedTo(const QString& userId) const
{
    return {[test = test, userId](const MirroredTask& row) {
                return test(row) && (!row.assigneeUserId() || *row.assigneeUserId() == userId);
            },
            where.isEmpty() ? QString() : QStringLiteral("(%1) AND (assignee_user_id IS NULL OR assignee_user_id = ?)").arg(where),
            arguments + QList<SqlValue>{userId}};
}

std::function<QList<TaskEntry>(Connection&)> TaskFilter::selectQuery(const TasksTable& table) const
{
    return selectWith(table, QStringLiteral("WHERE ") + where + QLatin1Char(' ') + openTaskOrdering());
}

std::function<QList<TaskEntry>(Connection&)> TaskFilter::firstInManualOrderQuery(const TasksTable& table, int count) const
{
    return selectWith(table, QStringLiteral("WHERE %1 %2 LIMIT %3").arg(where, manualTaskOrdering(), QString::number(count)));
}

std::function<QList<TaskEntry>(Connection&)> TaskFilter::selectWith(const TasksTable& table, const QString& clause) const
{
    return [clause, arguments = arguments, table](Connection& connection) {
        QList<TaskEntry> tasks = KorvaneDatabase::selectOn(connection, table, clause, arguments);
        // A list answered from the file (the overdue tasks at start: thousands) is held
        // beside the rows in memory until it changes: the ids its tasks repeat are one
        // copy each there too, not one per task.
        SharedTaskTexts texts;
        for (TaskEntry& task : tasks)
            texts.shareIn(task);
        return tasks;
    };
}

std::function<int(Connection&)> TaskFilter::countQuery() const
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM tasks WHERE ") + where;
    return [sql, arguments = arguments](Connection& connection) {
        Statement statement(connection, sql);
        statement.bindAll(arguments);
        return statement.step() ? int(statement.integer(0)) : 0;
    };
}

} // namespace korvane

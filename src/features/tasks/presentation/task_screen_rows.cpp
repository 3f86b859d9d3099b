/*
 * Builds the row lists of the grouped screens and of the today screen. Every task row comes from
 * TaskRowContext::rowFor; the builders add headers, spacers, the add row and the end-of-group
 * marks around it. Some return finished rows, others a TaskRowStretches plan that makes them
 * later, and todayRows simply runs the plan of todayRowStretches, so both give the same rows.
 * Repeated tasks can be numbered only once all the rows stand in one list, which is why that is a
 * pass of its own.
 */
#include "features/tasks/presentation/task_screen_rows.h"

#include "features/tasks/presentation/task_row_stretches.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace korvane {


// The projectName and assignee callbacks are optional, and a task without labels or counts gets
// the defaults. No filledDetails bit is set here, so TaskRowDetails::fill takes whatever non-empty
// details this gives as the screen's and leaves them alone.
TaskListRow TaskRowContext::rowFor(const TaskEntry& task) const
{
    TaskListRow row = TaskListRow::forTask(task);
    row.showsProject = showsProject;
    if (showsProject && projectName)
        row.projectName = projectName(task.projectId);
    row.labelNames = labelNames.value(task.id);
    const CheckItemCounts counts = checkCounts.value(task.id);
    row.checkDone = counts.done;
    row.checkTotal = counts.total;
    if (assignee)
        row.setAssignee(assignee(task));
    return row;
}

namespace {

void appendTasks(QList<TaskListRow>& rows, const QList<TaskEntry>& tasks, const TaskRowContext& context, bool markLast)
{
    for (int i = 0; i < tasks.size(); ++i) {
        TaskListRow row = context.rowFor(tasks.at(i));
        row.lastInGroup = markLast && i == tasks.size() - 1;
        rows << row;
    }
}

// A task standing in several groups (grouped by label, one group per label) gets a row
// in each; the later rows are numbered so that every row keeps its own identity.
void numberRepeatedTasks(QList<TaskListRow>& rows)
{
    // A task's first row gets 0, its second 1, its third 2: the lookup inserts a 0 for a new id,
    // and the increment comes after the value is taken.
    QHash<QString, int> seen;
    seen.reserve(rows.size());
    for (TaskListRow& row : rows) {
        if (row.kind == TaskListRow::Kind::Task)
            row.repeat = seen[row.task.id]++;
    }
}

// The add row closing a grouped list, with the space above it.
QList<TaskListRow> addRowsAtEnd()
{
    // These are the two rows that the callers' counts allow for when withAddRow is set.
    return {TaskListRow::spacer(6, QStringLiteral("before-add")), TaskListRow::addTask()};
}

} // namespace

QList<TaskListRow> groupedTaskRows(const QList<GroupedTasks>& groups, bool showHeaders, const TaskRowContext& context,
                                   bool withAddRow)
{
    QList<TaskListRow> rows;
    // An upper bound that allows one header per group, shown or not. Groups of 3 and 2 tasks with
    // the add row reserve 2 + 4 + 3 = 9.
    qsizetype count = withAddRow ? 2 : 0;
    for (const GroupedTasks& group : groups)
        count += group.tasks.size() + 1;
    rows.reserve(count);
    for (const GroupedTasks& group : groups) {
        if (showHeaders && !group.title.isEmpty())
            rows << TaskListRow::header(group.title, int(group.tasks.size()), QStringLiteral("group:") + group.title);
        appendTasks(rows, group.tasks, context, true);
    }
    // A single group is taken to hold each task once, so the numbering pass is skipped.
    if (groups.size() > 1)
        numberRepeatedTasks(rows);
    if (withAddRow)
        rows << addRowsAtEnd();
    return rows;
}

QList<TaskListRow> groupedTaskRows(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                   bool showHeaders, const TaskRowContext& context, bool withAddRow)
{
    QList<TaskListRow> rows;
    // Besides sizing the list, this count decides further down whether repeats are numbered.
    // Groups of 3 and 2 positions with the add row give 9; less the 2 closing rows and one per
    // group that leaves 5 places, and over a list of 4 tasks some task must stand twice. A change
    // to what is counted here has to be matched there.
    qsizetype count = withAddRow ? 2 : 0;
    for (const GroupedPositions& group : groups)
        count += qsizetype(group.positions.size()) + 1;
    rows.reserve(count);
    for (const GroupedPositions& group : groups) {
        if (showHeaders && !group.title.isEmpty())
            rows << TaskListRow::header(group.title, int(group.positions.size()), QStringLiteral("group:") + group.title);
        for (size_t i = 0; i < group.positions.size(); ++i) {
            rows << context.rowFor(tasks.at(group.positions[i]));
            rows.last().lastInGroup = i + 1 == group.positions.size();
        }
    }
    // Only grouping by label puts a task in more than one group, and then there are
    // more places than tasks.
    if (count - (withAddRow ? 2 : 0) - qsizetype(groups.size()) > tasks.size())
        numberRepeatedTasks(rows);
    if (withAddRow)
        rows << addRowsAtEnd();
    return rows;
}

// The opening task rows alone, without headers, add row or repeat numbers. The end-of-group mark
// looks at the full group, so a group cut short by count has no marked row.
QList<TaskListRow> firstTaskRows(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                 const TaskRowContext& context, qsizetype count)
{
    QList<TaskListRow> rows;
    rows.reserve(count);
    for (const GroupedPositions& group : groups) {
        for (size_t i = 0; i < group.positions.size(); ++i) {
            // Checked before a row is made, so a count of 0 makes none.
            if (rows.size() == count)
                return rows;
            rows << context.rowFor(tasks.at(group.positions[i]));
            rows.last().lastInGroup = i + 1 == group.positions.size();
        }
    }
    return rows;
}

// Adds no headers and does not number repeated tasks, so it suits groups in which no task stands
// twice. Each run takes its own copy of the positions, while the task list is shared between the
// runs.
TaskRowStretches groupedTaskRowStretches(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                         const TaskRowContext& context)
{
    TaskRowStretches rows(context);
    for (const GroupedPositions& group : groups)
        rows.addTasks(tasks, group.positions, true);
    for (TaskListRow& row : addRowsAtEnd())
        rows.addRow(std::move(row));
    return rows;
}

QList<TaskListRow> todayRows(const QList<TaskEntry>& overdue, const QList<TaskEntry>& today,
                             const QList<TaskEntry>& completed, const QList<CheckItemWithTask>& subtasks,
                             const QDate& day, const TaskRowContext& context)
{
    return todayRowStretches(overdue, today, completed, subtasks, day, context).makeAll();
}

// The today header, the small spacer and the add row are there even when all the lists are empty,
// giving three rows; the other sections come with their header and spacer or not at all. No run
// marks its last task as the end of a group.
TaskRowStretches todayRowStretches(const QList<TaskEntry>& overdue, const QList<TaskEntry>& today,
                                   const QList<TaskEntry>& completed, const QList<CheckItemWithTask>& subtasks,
                                   const QDate& day, const TaskRowContext& context)
{
    TaskRowStretches rows(context);
    if (!overdue.isEmpty()) {
        // The sections here pass no count to their headers, unlike the grouped lists, which pass
        // the group's size.
        TaskListRow header = TaskListRow::header(QStringLiteral("Просрочено"), std::nullopt, QStringLiteral("overdue"));
        header.editHeading().actions = {QStringLiteral("На сегодня"), QStringLiteral("Перенести…")};
        rows.addRow(header);
        rows.addTasks(overdue, false);
        rows.addRow(TaskListRow::spacer(16, QStringLiteral("after-overdue")));
    }
    rows.addRow(TaskListRow::header(QStringLiteral("Сегодня"), std::nullopt, QStringLiteral("today")));
    rows.addTasks(today, false);
    if (!subtasks.isEmpty()) {
        rows.addRow(TaskListRow::spacer(16, QStringLiteral("before-subtasks")));
        rows.addRow(TaskListRow::header(QStringLiteral("Подзадачи"), std::nullopt, QStringLiteral("subtasks")));
        for (const CheckItemWithTask& subtask : subtasks)
            rows.addRow(TaskListRow::forSubtask(subtask));
    }
    rows.addRow(TaskListRow::spacer(6, QStringLiteral("before-add")));
    // Given the day, unlike the add row that closes a grouped list. It stands before the completed
    // tasks, so it is not the last row when there are some.
    rows.addRow(TaskListRow::addTask(day));
    if (!completed.isEmpty()) {
        rows.addRow(TaskListRow::spacer(16, QStringLiteral("before-done")));
        rows.addRow(TaskListRow::header(QStringLiteral("Выполнено"), std::nullopt, QStringLiteral("done")));
        rows.addTasks(completed, false);
    }
    return rows;
}

} // namespace korvane

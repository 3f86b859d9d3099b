#pragma once

#include "database/daos/check_item_counts.h"
#include "database/daos/check_item_with_task.h"
#include "features/display/domain/grouped_positions.h"
#include "features/display/domain/grouped_tasks.h"
#include "features/display/domain/task_label_names.h"
#include "features/tasks/presentation/task_list_row.h"

#include <QHash>
#include <QMap>

#include <functional>

namespace korvane {

class TaskRowStretches;

// What a screen knows about its tasks besides the rows themselves.
struct TaskRowContext
{
    TaskLabelNames labelNames;
    QHash<QString, CheckItemCounts> checkCounts;
    std::function<std::optional<QString>(const std::optional<QString>& projectId)> projectName;
    std::function<std::optional<TaskTileAssignee>(const TaskEntry& task)> assignee;
    // False on a project's own page: the page names the project, its rows do not.
    bool showsProject = true;

    TaskListRow rowFor(const TaskEntry& task) const;
};

// The rows of a grouped list: a header per titled group (when headers show), the
// tasks (the last of each group marked), and the add row at the end.
QList<TaskListRow> groupedTaskRows(const QList<GroupedTasks>& groups, bool showHeaders, const TaskRowContext& context,
                                   bool withAddRow = true);

// The same rows from groups given as positions in `tasks`; no task is copied twice.
QList<TaskListRow> groupedTaskRows(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                   bool showHeaders, const TaskRowContext& context, bool withAddRow = true);

// The first `count` task rows groupedTaskRows() makes of groups shown without headers
// and without repeats, made from those tasks only.
QList<TaskListRow> firstTaskRows(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                 const TaskRowContext& context, qsizetype count);

// The rows groupedTaskRows() makes of groups shown without headers and without
// repeats, to be made a stretch at a time.
TaskRowStretches groupedTaskRowStretches(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups,
                                         const TaskRowContext& context);

// Today's list without grouping: overdue (with its two buttons), "Сегодня" (always),
// "Подзадачи", the add row preset to today, then "Выполнено".
QList<TaskListRow> todayRows(const QList<TaskEntry>& overdue, const QList<TaskEntry>& today,
                             const QList<TaskEntry>& completed, const QList<CheckItemWithTask>& subtasks,
                             const QDate& day, const TaskRowContext& context);
// The same rows, to be made a stretch at a time.
TaskRowStretches todayRowStretches(const QList<TaskEntry>& overdue, const QList<TaskEntry>& today,
                                   const QList<TaskEntry>& completed, const QList<CheckItemWithTask>& subtasks,
                                   const QDate& day, const TaskRowContext& context);

} // namespace korvane

#pragma once

#include "database/tables/tasks_table.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/grouped_positions.h"
#include "features/display/domain/grouped_tasks.h"
#include "features/display/domain/task_label_names.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace korvane {

class DisplayPipelineCache;

// The title of a task's project group; the screens name a missing project "Входящие".
using ProjectNaming = std::function<QString(const std::optional<QString>& projectId)>;

// A sorted copy by the options' sort order. Equal tasks keep their input order, and
// the same input always gives the same output, whatever the order.
QList<TaskEntry> applyDisplaySort(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                  const QDate& today = QDate::currentDate());

// The numbers a task sorts by in the order by due date (undated after every date) and
// by creation (the newest first); equal numbers keep the list's order.
qint64 dueDateSortNumber(const std::optional<QDateTime>& dueDate);
qint64 createdSortNumber(const QDateTime& createdAt);

// The number that places a task's group by due date: -1 overdue, then the days from
// `today`, undated after every day.
qint64 dueGroupKey(const std::optional<QDateTime>& dueDate, const QDate& today);

// The smart order's first key: 0 overdue, 1 today, 2 later, 3 undated, by the earlier
// of the due date and the deadline.
int smartBucket(const TaskEntry& task, const QDate& today);

// The groups of a list by the options' grouping; tasks keep their order in each group.
QList<GroupedTasks> applyDisplayGroup(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                      const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                      const QDate& today = QDate::currentDate());

// The whole way from a list to what a screen shows, in one pass each: completed
// tasks dropped unless shown, the filters, one sort, one grouping (a board always
// has columns). Equals filtering, applyDisplaySort and applyDisplayGroup in turn.
QList<GroupedTasks> applyDisplayPipeline(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                         const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                         const QDate& today = QDate::currentDate(), bool board = false);

// applyDisplayPipeline's groups as positions in `tasks`, for a screen that builds its
// rows from them. With a cache kept by the screen from run to run, each title is
// lower-cased and each task's labels looked up once, not on every run; without one,
// the screens of the thread share one.
std::vector<GroupedPositions> applyDisplayPipelinePositions(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                                            const TaskLabelNames& labelNames,
                                                            const ProjectNaming& projectNaming,
                                                            const QDate& today = QDate::currentDate(), bool board = false,
                                                            DisplayPipelineCache* cache = nullptr);

// The groups with their tasks copied out of the list the positions refer to.
QList<GroupedTasks> tasksOfGroups(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups);

// As applyDisplayGroup, but a board always has columns: no grouping means by due date.
QList<GroupedTasks> applyBoardColumns(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                      const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                      const QDate& today = QDate::currentDate());

} // namespace korvane

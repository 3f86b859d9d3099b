#pragma once

#include "database/live_query.h"
#include "database/tables/labels_table.h"
#include "database/tables/tasks_table.h"
#include "features/tasks/domain/task_list_query.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QDateTime>
#include <QMap>

#include <memory>
#include <optional>

namespace korvane {

class TaskCalendarDay;
class VisibleTaskIndex;

using TaskListProvider = LiveValue<QList<TaskEntry>>;

extern const Provider<std::shared_ptr<TaskCalendarDay>> taskCalendarDayProvider;
// The "hide tasks of others" preference; false while the settings load or failed.
extern const Provider<std::shared_ptr<LiveValue<bool>>> hideOthersTasksProvider;
// The in-memory index behind the lists over all tasks; kept while a list uses it.
extern const SharedProvider<VisibleTaskIndex> visibleTaskIndexProvider;

// Open tasks of a scope; today and upcoming follow the calendar day.
extern const FamilyProvider<TaskListQuery, TaskListProvider> taskListProvider;
// As taskListProvider with completed tasks (inbox, project and all scopes).
extern const FamilyProvider<TaskListQuery, TaskListProvider> taskListWithCompletedProvider;

extern const Provider<std::shared_ptr<TaskListProvider>> todayTasksProvider;
extern const Provider<std::shared_ptr<TaskListProvider>> upcomingTasksProvider;
extern const Provider<std::shared_ptr<TaskListProvider>> inboxTasksProvider;
extern const Provider<std::shared_ptr<TaskListProvider>> overdueTasksProvider;
// Tasks enough for a list's first screenful (TaskListView shows that many rows first).
inline constexpr int kFirstScreenfulTasks = 80;
// The first screenful of the overdue tasks before overdueTasksProvider has read them
// all (while the task rows are first read at start, or at its first answer once they
// are in); none afterwards. For the day the scope's calendar day held when it was
// first read; others' tasks not left out.
extern const Provider<std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>>> overdueFirstScreenfulProvider;
// The same for the inbox's open tasks, before inboxTasksProvider has read them all.
extern const Provider<std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>>> inboxFirstScreenfulProvider;
// Signed out: one empty list; opened again for each signed-in user.
extern const Provider<std::shared_ptr<TaskListProvider>> assignedToMeProvider;
extern const Provider<std::shared_ptr<TaskListProvider>> archivedTasksProvider;
// How many tasks the inbox, upcoming and assigned-to-me lists above hold, for the
// sidebar's numbers: kept without copying a task, so that a window showing none of
// those lists never builds them.
extern const Provider<std::shared_ptr<LiveValue<int>>> inboxCountProvider;
// Today's and the overdue tasks, as the Today screen shows them.
extern const Provider<std::shared_ptr<LiveValue<int>>> todayCountProvider;
extern const Provider<std::shared_ptr<LiveValue<int>>> upcomingCountProvider;
extern const Provider<std::shared_ptr<LiveValue<int>>> assignedToMeCountProvider;
extern const Provider<std::shared_ptr<TaskListProvider>> completedTodayProvider;

// Open tasks per local day of their due date, counted afresh on each call.
AsyncValue<QMap<QDate, int>> dueDateCountsProvider(ProviderScope& scope);

// Tasks of a saved or built-in filter, keyed by the query text. Read from the
// index of visible tasks rather than the repository's filtered query, which reads
// and joins every visible task again after each write.
extern const FamilyProvider<QString, TaskListProvider> filteredTasksProvider;
extern const FamilyProvider<QString, TaskListProvider> labelTasksProvider;
extern const FamilyProvider<QString, LiveValue<QList<LabelEntry>>> taskLabelsProvider;
extern const FamilyProvider<QString, LiveValue<std::optional<TaskEntry>>> taskByIdProvider;

} // namespace korvane

/*
 * Declares the providers that views of a single task and the subtask lists read from. The
 * controllers and the selection and focus objects are only forward-declared, as just shared
 * pointers to them appear here; code that calls them must include their own headers. The row types
 * are included because the live values carry them.
 */
#pragma once

#include "database/daos/check_item_counts.h"
#include "database/daos/check_item_with_task.h"
#include "database/tables/sections_table.h"
#include "database/tables/task_check_items_table.h"
#include "database/tables/task_edit_conflicts_table.h"
#include "features/tasks/domain/task_comment.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <memory>
#include <optional>

namespace korvane {

class CheckItemController;
class CommentController;
class SectionController;
class SelectedTaskIds;
class TaskConflictController;
class TaskKeyboardFocus;

extern const Provider<std::shared_ptr<SelectedTaskIds>> selectedTaskIdsProvider;
extern const Provider<std::shared_ptr<TaskKeyboardFocus>> taskKeyboardFocusProvider;

extern const Provider<std::shared_ptr<CheckItemController>> checkItemControllerProvider;
// The key is a task id.
extern const FamilyProvider<QString, LiveValue<QList<TaskCheckItemEntry>>> taskCheckItemsProvider;
// Not a family: one map for the tasks together, with the task id as its key.
extern const Provider<std::shared_ptr<LiveValue<QHash<QString, CheckItemCounts>>>> taskCheckItemCountsProvider;
// Open dated subtasks due today or before, of open tasks; follows the calendar day.
extern const Provider<std::shared_ptr<LiveValue<QList<CheckItemWithTask>>>> todaySubtasksProvider;
// Open dated subtasks from today on, by day; follows the calendar day.
extern const Provider<std::shared_ptr<LiveValue<QMap<QDateTime, QList<CheckItemWithTask>>>>> upcomingSubtasksByDayProvider;

extern const Provider<std::shared_ptr<CommentController>> commentControllerProvider;
// Keyed by task id; the rows are already joined with their authors' names and avatars.
extern const FamilyProvider<QString, LiveValue<QList<TaskComment>>> taskCommentsProvider;

extern const Provider<std::shared_ptr<TaskConflictController>> taskConflictControllerProvider;
// The newest open conflict of a task, or none.
extern const FamilyProvider<QString, LiveValue<std::optional<TaskEditConflictEntry>>> taskConflictProvider;

extern const Provider<std::shared_ptr<SectionController>> sectionControllerProvider;
// The key is a project id. Both kinds of id are plain strings, so the compiler does not notice
// when a task id is passed instead.
extern const FamilyProvider<QString, LiveValue<QList<SectionEntry>>> sectionsForProjectProvider;

} // namespace korvane

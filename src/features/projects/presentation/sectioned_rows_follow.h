#pragma once

#include "database/daos/task_list_change.h"
#include "features/projects/presentation/project_sectioned_rows.h"

namespace korvane {

class TaskListView;

// Makes a change of a project's task list on its sectioned rows (buildSectionedRows
// with `shape`, its tasks aside) as they are shown, one task at a time: the task's
// section decides its group, a binary search among the group's open or completed
// rows its place, and the group headers' counts move by one. False when a step is
// one the rows alone cannot judge (the list built afresh, a group that appears or
// goes, a task of a collapsed group whose former group is unknown, a row fading
// out); the caller then lays the rows out again, from whatever steps were made.
bool followSectionedRows(TaskListView& list, const TaskListChange& change, const SectionedRowsInput& shape);

} // namespace korvane

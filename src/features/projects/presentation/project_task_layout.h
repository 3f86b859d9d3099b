#pragma once

#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/grouped_positions.h"
#include "features/display/domain/task_label_names.h"
#include "features/projects/presentation/project_sectioned_rows.h"
#include "shared/util/async_value.h"

#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

namespace korvane {

class DisplayPipelineCache;

// How a project page shows its tasks.
enum class ProjectTaskView { Loading, Failed, Empty, Sectioned, Display, NoMatch, Calendar, Board };

struct ProjectTaskLayoutInput
{
    AsyncValue<QList<TaskEntry>> tasks;
    bool isEvent = false;
    QString projectName;
    QList<SectionEntry> sections;
    DisplayOptions options;
    TaskLabelNames labelNames;
    QStringList hiddenSectionIds;
    QStringList collapsedSectionIds;
    bool canEdit = false;
    bool showCompleted = false;
};

struct ProjectTaskLayout
{
    ProjectTaskView view = ProjectTaskView::Loading;
    SectionedRows sectioned;
    QList<TaskListRow> displayRows;
    // What the calendar shows, or the tasks the board's columns stand at in.
    QList<TaskEntry> layoutTasks;
    // The board's columns, as the places of their tasks in layoutTasks.
    std::vector<GroupedPositions> boardColumns;
    // The board columns' whole counts when they hold only their first tasks
    // (BoardFirstRows); empty when they hold all of them.
    QList<qsizetype> boardColumnCounts;
    // The tasks the keyboard moves through, in order; none when this view leaves
    // them as they were, or for a board (projectKeyboardOrder() makes them).
    std::optional<QStringList> keyboardIds;
};

// An event project is always its month calendar. Otherwise the display options
// choose: the calendar or the board, the hand-ordered list by sections when nothing
// is filtered, sorted or grouped, or else the filtered, sorted and grouped list.
// With a `sectionedRowLimit`, the list by sections is made of its first rows only
// (buildSectionedRows), and its keyboard order of their tasks.
ProjectTaskLayout layoutProjectTasks(const ProjectTaskLayoutInput& input,
                                     qsizetype sectionedRowLimit = std::numeric_limits<qsizetype>::max());
// Whether layoutProjectTasks lays the input's tasks out as a board.
bool laysOutAsBoard(const ProjectTaskLayoutInput& input);
// layoutProjectTasks of an input it lays out as a board, with a display cache of the
// caller's: one that is not the window thread's, for a layout made on another thread.
ProjectTaskLayout layoutProjectBoard(const ProjectTaskLayoutInput& input, DisplayPipelineCache& cache);
// The tasks the keyboard moves through as the input lays them out, in order; a board
// leaves them out of its layout, to be made when they are asked for.
std::optional<QStringList> projectKeyboardOrder(const ProjectTaskLayoutInput& input);
// Whether the two inputs lay their tasks out alike: all but the tasks are the same.
bool sameLayoutShape(const ProjectTaskLayoutInput& a, const ProjectTaskLayoutInput& b);
// Whether the input's tasks, once there, show as the list by sections.
bool showsSectionedRows(const ProjectTaskLayoutInput& input);
// What the list by sections of the input is laid out with, its tasks aside.
SectionedRowsInput sectionedShape(const ProjectTaskLayoutInput& input);
// The list by sections of the tasks handed to `rows`, its first `rowLimit` rows.
ProjectTaskLayout layoutSectionedRows(const SectionedRowsBuilder& rows, qsizetype rowLimit);

} // namespace korvane

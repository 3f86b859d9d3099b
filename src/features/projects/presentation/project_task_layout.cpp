/*
 * Turns a project's tasks and display options into a ProjectTaskLayout: which view to show, what
 * that view holds and the order the keyboard follows. layoutProjectTasks picks one branch by load
 * state, event flag and options, and a helper for that branch fills the layout. Completed tasks
 * are dropped according to the input's showCompleted in each branch. A board carries positions
 * into layoutTasks rather than tasks, and its keyboard order is worked out separately on request.
 * The list by sections can also be laid out from a builder that was fed its tasks elsewhere, and
 * both ways end in takeSectionedRows.
 */
#include "features/projects/presentation/project_task_layout.h"

#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "features/tasks/presentation/task_screen_rows.h"

#include <algorithm>

namespace korvane {

namespace {

// Keeps the order of the input, which the event calendar relies on since it sorts nothing itself.
QList<TaskEntry> shownTasks(const QList<TaskEntry>& tasks, bool showCompleted)
{
    QList<TaskEntry> shown;
    for (const TaskEntry& task : tasks) {
        if (showCompleted || !task.isCompleted)
            shown.append(task);
    }
    return shown;
}

// The board of the display options, its columns the tasks' places in the list, made
// in one pass and not copied: the board makes rows of them a stretch at a time.
void layOutBoard(const ProjectTaskLayoutInput& input, ProjectTaskLayout& layout, DisplayPipelineCache* cache = nullptr)
{
    const QString projectName = input.projectName;
    // Whatever id the pipeline asks about, the answer is this one project's name.
    const auto naming = [projectName](const std::optional<QString>&) { return projectName; };
    DisplayOptions shown = input.options;
    // The input's own flag replaces the one in the options, so the board agrees with the other
    // views about completed tasks.
    shown.showCompleted = input.showCompleted;
    // The positions in boardColumns index this very list, so the two must be kept and replaced
    // together.
    layout.layoutTasks = input.tasks.value();
    layout.boardColumns = applyDisplayPipelinePositions(layout.layoutTasks, shown, input.labelNames, naming,
                                                        QDate::currentDate(), true, cache);
    // Columns can exist without tasks, so positions are what count: three columns with no
    // positions between them give NoMatch, not Board.
    const bool any = std::any_of(layout.boardColumns.cbegin(), layout.boardColumns.cend(),
                                 [](const GroupedPositions& column) { return !column.positions.empty(); });
    layout.view = any ? ProjectTaskView::Board : ProjectTaskView::NoMatch;
    // An empty list says there is nothing to move through, while a board leaves the value unset.
    if (!any)
        layout.keyboardIds = QStringList();
}

// The calendar or the board of the display options.
void layOutByOptions(const ProjectTaskLayoutInput& input, ProjectTaskLayout& layout)
{
    // Called for layouts other than List, so whatever is not the calendar is laid out as the
    // board.
    if (input.options.layout != DisplayLayout::Calendar) {
        layOutBoard(input, layout);
        return;
    }
    const QList<TaskEntry> candidates = shownTasks(input.tasks.value(), input.showCompleted);
    // Filtering comes before sorting, so only the tasks that remain are sorted.
    layout.layoutTasks =
        applyDisplaySort(applyDisplayFilters(candidates, input.options, input.labelNames), input.options);
    layout.view = layout.layoutTasks.isEmpty() ? ProjectTaskView::NoMatch : ProjectTaskView::Calendar;
    QStringList keyboardIds;
    for (const TaskEntry& task : layout.layoutTasks)
        keyboardIds.append(task.id);
    layout.keyboardIds = keyboardIds;
}

void takeSectionedRows(SectionedRows rows, ProjectTaskLayout& layout)
{
    layout.sectioned = std::move(rows);
    layout.view = layout.sectioned.empty ? ProjectTaskView::Empty : ProjectTaskView::Sectioned;
    layout.keyboardIds = layout.sectioned.keyboardIds;
}

// The hand-ordered list: tasks under their sections.
void layOutBySections(const ProjectTaskLayoutInput& input, ProjectTaskLayout& layout, qsizetype rowLimit)
{
    // The shape comes without tasks, and buildSectionedRows reads them from it, so they are put in
    // here.
    SectionedRowsInput shape = sectionedShape(input);
    shape.tasks = input.tasks.value();
    takeSectionedRows(buildSectionedRows(shape, rowLimit), layout);
}

// The list filtered, sorted and grouped by the display options.
void layOutAsDisplayList(const ProjectTaskLayoutInput& input, ProjectTaskLayout& layout)
{
    const TaskLabelNames& labels = input.labelNames;
    const DisplayOptions& shown = input.options;
    const QList<TaskEntry> candidates = shownTasks(input.tasks.value(), input.showCompleted);
    const QList<TaskEntry> filtered = applyDisplaySort(applyDisplayFilters(candidates, shown, labels), shown);
    const QString name = input.projectName;
    const QList<GroupedTasks> groups = applyDisplayGroup(filtered, shown, labels, [name](const auto&) { return name; });
    TaskRowContext context;
    // The rows all belong to the project whose page this is, so naming it on each would say
    // nothing.
    context.labelNames = labels;
    context.showsProject = false;
    // Grouped by label, a task of two labels stands in both groups; its later rows
    // get keys of their own, and the keyboard meets it once.
    layout.displayRows = groupedTaskRows(groups, true, context, input.canEdit);
    QStringList keyboardIds;
    for (const TaskEntry& task : filtered)
        keyboardIds.append(task.id);
    layout.keyboardIds = keyboardIds;
    layout.view = filtered.isEmpty() ? ProjectTaskView::NoMatch : ProjectTaskView::Display;
}

} // namespace

// The error is tested first, and value() is read only behind hasData(). With neither an error nor
// data no branch runs and the layout keeps its default view, Loading. The row limit reaches only
// the list by sections; the other views are laid out whole.
ProjectTaskLayout layoutProjectTasks(const ProjectTaskLayoutInput& input, qsizetype sectionedRowLimit)
{
    ProjectTaskLayout layout;
    if (input.tasks.hasError()) {
        layout.view = ProjectTaskView::Failed;
    } else if (input.tasks.hasData() && input.isEvent) {
        // Events always show as the month calendar, as they come.
        layout.layoutTasks = shownTasks(input.tasks.value(), input.showCompleted);
        // Display filters and sorting are not applied to an event, and its keyboardIds stay unset.
        layout.view = ProjectTaskView::Calendar;
    } else if (input.tasks.hasData() && input.options.layout != DisplayLayout::List && !input.options.isPlainManualList()) {
        layOutByOptions(input, layout);
    } else if (input.tasks.hasData()) {
        // Options that are filtered, sorted or grouped take the second branch, where sections play
        // no part.
        if (showsSectionedRows(input))
            layOutBySections(input, layout, sectionedRowLimit);
        else
            layOutAsDisplayList(input, layout);
    }
    return layout;
}

bool laysOutAsBoard(const ProjectTaskLayoutInput& input)
{
    return !input.tasks.hasError() && input.tasks.hasData() && !input.isEvent
        && input.options.layout == DisplayLayout::Board;
}

// Reads the tasks without looking at their state, so the input must already have data, as
// laysOutAsBoard() checks.
ProjectTaskLayout layoutProjectBoard(const ProjectTaskLayoutInput& input, DisplayPipelineCache& cache)
{
    ProjectTaskLayout layout;
    layOutBoard(input, layout, &cache);
    return layout;
}

std::optional<QStringList> projectKeyboardOrder(const ProjectTaskLayoutInput& input)
{
    const ProjectTaskLayout layout = layoutProjectTasks(input);
    if (layout.view != ProjectTaskView::Board)
        return layout.keyboardIds;
    // The board's tasks in the options' order, as the calendar's.
    ProjectTaskLayoutInput calendar = input;
    // Only the layout differs in this copy. The calendar branch lists the filtered and sorted ids
    // without grouping them, so each position of the task list comes up once, whatever columns the
    // board would make.
    calendar.options.layout = DisplayLayout::Calendar;
    return layoutProjectTasks(calendar).keyboardIds;
}

// A field added to ProjectTaskLayoutInput must be compared here too, or a change of it would pass
// for the same shape. The tasks are left out on purpose.
bool sameLayoutShape(const ProjectTaskLayoutInput& a, const ProjectTaskLayoutInput& b)
{
    // The label table is shared between its readers until it changes.
    const bool sameLabels = a.labelNames.isSharedWith(b.labelNames) || a.labelNames == b.labelNames;
    return a.isEvent == b.isEvent && a.projectName == b.projectName && a.sections == b.sections
        && a.options == b.options && sameLabels && a.hiddenSectionIds == b.hiddenSectionIds
        && a.collapsedSectionIds == b.collapsedSectionIds && a.canEdit == b.canEdit
        && a.showCompleted == b.showCompleted;
}

bool showsSectionedRows(const ProjectTaskLayoutInput& input)
{
    return !input.isEvent && input.options.isPlainManualList();
}

SectionedRowsInput sectionedShape(const ProjectTaskLayoutInput& input)
{
    // The values follow the field order of SectionedRowsInput. The two id lists and the two flags
    // have the same types, so swapping either pair would still compile.
    return {{}, input.sections, input.hiddenSectionIds, input.collapsedSectionIds, input.canEdit, input.showCompleted};
}

ProjectTaskLayout layoutSectionedRows(const SectionedRowsBuilder& rows, qsizetype rowLimit)
{
    ProjectTaskLayout layout;
    takeSectionedRows(rows.build(rowLimit), layout);
    return layout;
}

} // namespace korvane

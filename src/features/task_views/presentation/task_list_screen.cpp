/*
 * Shows the tasks of one query, either by a full rebuild or by editing the shown rows in place. A
 * rebuild picks the source list, runs the display pipeline as positions into it, and gives the
 * result to the board, the calendar or the row list. m_rowsFollowOpen ties the two paths together:
 * rebuild() sets it only when the rows mirror the open list, and followInPlace() refuses while it
 * is false. Until the inbox's list answers, rows read ahead may stand in for the skeleton.
 */
#include "features/task_views/presentation/task_list_screen.h"

#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_stretches.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/task_views/presentation/task_screen_sources.h"

#include <algorithm>
#include <numeric>

namespace korvane {

TaskListScreen::TaskListScreen(std::shared_ptr<TaskViewEnvironment> environment, const TaskListQuery& query,
                               const Copy& copy, QWidget* parent)
    : TaskPage(std::move(environment), copy.title, copy.displayKey, true, parent)
    , m_query(query)
    , m_copy(copy)
    , m_sources(new TaskScreenSources(*this->environment().scope, copy.displayKey, this))
{
    setObjectName(QStringLiteral("taskListScreen"));
    keepDisplayButtonLabelled();
    setSectionHeading(copy.title);
    m_open = taskListProvider.watch(*this->environment().scope, m_query);
    // The callback tells whether the change is already dealt with on the shown rows; false leaves
    // it to a full rebuild.
    m_sources->followRows(m_open, [this](const TaskListChange& change) { return followInPlace(change); });
    connect(m_sources, &TaskScreenSources::changed, this, &TaskListScreen::rebuild);
    // The loading test looks at m_open on each signal, so once the list has data a change of the
    // rows read ahead no longer rebuilds anything.
    if (m_query.scope == TaskListScope::Inbox) {
        m_openAhead = this->environment().scope->read(inboxFirstScreenfulProvider);
        rebuildWhileLoading(
            m_openAhead.get(), [this] { return !m_open->value().hasData(); }, [this] { rebuild(); });
    }
    rebuild();
}

void TaskListScreen::watchTasks()
{
    // The list with completed tasks is watched only while the options show them.
    const bool showCompleted = m_sources->displayOptions().showCompleted;
    // Watched once and then kept: switching the option off leaves the pointer set, which is why
    // rebuild() tests the option as well as the pointer.
    if (showCompleted && !m_withCompleted) {
        m_withCompleted = taskListWithCompletedProvider.watch(*environment().scope, m_query);
        // Not shown while the options hide completed tasks.
        m_sources->followRows(m_withCompleted,
                              [this](const TaskListChange&) { return !m_sources->displayOptions().showCompleted; });
    }
}

bool TaskListScreen::followInPlace(const TaskListChange& change)
{
    // An emptied list shows its empty state instead.
    if (!m_rowsFollowOpen || !m_open->value().hasData() || m_open->value().value().isEmpty())
        return false;
    const TaskRowContext context = m_sources->rowContext(m_sources->labelNames());
    if (!list()->followTaskChange(change, [&context](const TaskEntry& task) { return context.rowFor(task); }))
        return false;
    // No rebuild follows a change made in place, so the count has to be refreshed here.
    showOpenCount();
    return true;
}

// Counts the open list even while completed tasks are shown too: 4 open and 6 completed give 4.
void TaskListScreen::showOpenCount()
{
    const auto& open = m_open->value();
    if (open.hasData())
        setStatus(QStringLiteral("Открыто задач: ") + QString::number(open.value().size()));
    else
        setStatus(QStringLiteral("Загрузка задач"));
}

void TaskListScreen::showRows(const QList<TaskEntry>& source, const std::vector<GroupedPositions>& groups, bool headers,
                              const TaskRowContext& context)
{
    qsizetype shown = 0;
    for (const GroupedPositions& group : groups)
        shown += qsizetype(group.positions.size());
    // A header tells its group's size: only a list without them starts from its first screenful.
    if (headers || shown <= TaskListView::kFirstScreenfulRows) {
        list()->setRows(groupedTaskRows(source, groups, headers, context));
        return;
    }
    // The callback shares ownership of the stretches, so they are still there if rows are asked
    // for after this method returns.
    auto rest = std::make_shared<TaskRowStretches>(groupedTaskRowStretches(source, groups, context));
    list()->setRowsFromFirstScreenful(firstTaskRows(source, groups, context, TaskListView::kFirstScreenfulRows),
                                      [rest](qsizetype from, qsizetype count) { return rest->rows(from, count); });
}

void TaskListScreen::rebuild()
{
    watchTasks();
    // Cleared before any early return, so a change is never made on rows that are off screen or
    // were read ahead; those cases go through a rebuild.
    m_rowsFollowOpen = false;
    const DisplayOptions options = m_sources->displayOptions();
    const auto& open = m_open->value();
    // Right after completed tasks are switched on, their list may have no data yet; the page then
    // goes back to loading although the open list is in.
    const auto& shownSource = options.showCompleted && m_withCompleted ? m_withCompleted->value() : open;
    showOpenCount();
    if (shownSource.hasError()) {
        showError();
        return;
    }
    if (!shownSource.hasData()) {
        if (!showFirstScreenfulAhead(options))
            showLoading();
        return;
    }
    const TaskLabelNames labels = m_sources->labelNames();
    const QList<TaskEntry>& source = shownSource.value();
    const bool board = options.layout == DisplayLayout::Board;
    // One pass: filter, one sort, one grouping, as positions in the live list.
    const std::vector<GroupedPositions> groups = applyDisplayPipelinePositions(
        source, options, labels, m_sources->projectNaming(), QDate::currentDate(), board, &m_displayCache);
    // Positions are tested, not the number of groups, so groups without tasks count as empty. With
    // no groups at all all_of is true, which leads to the same empty state.
    const bool nothingShown = std::all_of(groups.begin(), groups.end(),
                                          [](const GroupedPositions& group) { return group.positions.empty(); });
    if (nothingShown) {
        list()->setRows({});
        showEmpty(m_copy.emptyTitle, m_copy.emptyMessage, QuickAddPreset{});
        return;
    }
    const TaskRowContext context = m_sources->rowContext(labels);
    if (board) {
        showBoard(tasksOfGroups(source, groups), context);
        return;
    }
    if (options.layout == DisplayLayout::Calendar) {
        // The calendar takes a flat list of tasks, so it filters and sorts the source itself
        // instead of using the grouped positions.
        showCalendar(applyDisplaySort(applyDisplayFilters(source, options, labels), options), context);
        return;
    }
    showRows(source, groups, options.groupBy != DisplayGroupBy::None, context);
    // Set only after showRows() has put up the rows. Completed tasks rule it out because the rows
    // then come from another list than m_open.
    m_rowsFollowOpen = options.isPlainManualList() && !options.showCompleted;
    showList();
}

bool TaskListScreen::showFirstScreenfulAhead(const DisplayOptions& options)
{
    // Rows read ahead are in plain manual order, so they can only stand in once the display
    // options are known and ask for exactly that.
    if (!m_openAhead || !m_sources->hasDisplayOptions() || !options.isPlainManualList() || options.showCompleted)
        return false;
    const auto& ahead = m_openAhead->value();
    // The query can have answered and still hold no list, hence the two tests before the size. A
    // list shorter than a screenful is refused, and the skeleton stays.
    if (!ahead.hasData() || !ahead.value() || ahead.value()->size() < kFirstScreenfulTasks)
        return false;
    // Others' tasks may be left out of the list: its first rows are not these.
    const auto& settings = environment().scope->read(appSettingsProvider)->value();
    if (!settings.hasData() || settings.value().hideOthersTasks)
        return false;
    // The same first rows showRows() gives the whole list.
    const QList<TaskEntry>& tasks = *ahead.value();
    GroupedPositions all;
    // One group holding every position in the order read: 3 tasks give 0, 1, 2.
    all.positions.resize(size_t(tasks.size()));
    std::iota(all.positions.begin(), all.positions.end(), qsizetype(0));
    const TaskRowContext context = m_sources->rowContext(m_sources->labelNames());
    list()->setRows(firstTaskRows(tasks, {all}, context, TaskListView::kFirstScreenfulRows));
    showList();
    return true;
}

} // namespace korvane

#include "features/projects/presentation/board_first_rows.h"

#include <algorithm>

namespace korvane {

namespace {

// The keys of the groups by due date, in the board's order: overdue, then by day
// from today, undated last.
constexpr qint64 kOverdueColumn = -1;
constexpr qint64 kUndatedColumn = qint64(1) << 40;

} // namespace

BoardFirstRows::BoardFirstRows(ProjectTaskLayoutInput shape, qsizetype rowsPerColumn)
    : m_shape(std::move(shape))
    , m_rowsPerColumn(std::max<qsizetype>(1, rowsPerColumn))
    , m_today(QDate::currentDate())
{
}

bool BoardFirstRows::canPick(const ProjectTaskLayoutInput& shape)
{
    const DisplayOptions& options = shape.options;
    const bool plainColumns = options.groupBy == DisplayGroupBy::None || options.groupBy == DisplayGroupBy::Priority
        || options.groupBy == DisplayGroupBy::DueDate;
    const bool plainOrder = options.sortBy == DisplaySortBy::Manual || options.sortBy == DisplaySortBy::Priority;
    return !shape.isEvent && options.layout == DisplayLayout::Board && !options.hasActiveFilters() && plainColumns
        && plainOrder;
}

qint64 BoardFirstRows::columnKey(const MirroredTask& task) const
{
    // A board without a grouping has its columns by due date.
    if (m_shape.options.groupBy == DisplayGroupBy::Priority)
        return task.priority();
    const std::optional<QDateTime> due = task.dueDate();
    if (!due)
        return kUndatedColumn;
    const qint64 days = m_today.daysTo(due->date());
    return days < 0 ? kOverdueColumn : days;
}

qint64 BoardFirstRows::sortKey(const MirroredTask& task) const
{
    return m_shape.options.sortBy == DisplaySortBy::Priority ? task.priority() : task.sortOrder();
}

void BoardFirstRows::add(const MirroredTask& task)
{
    const qsizetype position = m_position++;
    if (task.isCompleted() && !m_shape.showCompleted)
        return;
    Column& column = m_columns[columnKey(task)];
    ++column.count;
    const Pick pick{sortKey(task), position, &task};
    std::vector<Pick>& first = column.first;
    if (qsizetype(first.size()) == m_rowsPerColumn) {
        if (!(pick < first.front()))
            return;
        std::pop_heap(first.begin(), first.end());
        first.back() = pick;
    } else {
        first.push_back(pick);
    }
    std::push_heap(first.begin(), first.end());
}

std::optional<ProjectTaskLayout> BoardFirstRows::layout() const
{
    // The tasks picked, in the list's order: the board of them lays out as the whole
    // board does, each column its first rows (the order in a column keeps the list's
    // order among equal keys).
    std::vector<Pick> picked;
    for (const auto& [key, column] : m_columns)
        picked.insert(picked.end(), column.first.begin(), column.first.end());
    std::sort(picked.begin(), picked.end(), [](const Pick& a, const Pick& b) { return a.position < b.position; });
    QList<TaskEntry> tasks;
    tasks.reserve(qsizetype(picked.size()));
    for (const Pick& pick : picked)
        tasks.append(pick.task->entry());
    ProjectTaskLayoutInput input = m_shape;
    input.tasks = AsyncValue<QList<TaskEntry>>::data(std::move(tasks));
    ProjectTaskLayout layout = layoutProjectTasks(input);
    if (layout.view != ProjectTaskView::Board)
        return m_columns.empty() ? std::optional<ProjectTaskLayout>(std::move(layout)) : std::nullopt;
    if (layout.boardColumns.size() != m_columns.size())
        return std::nullopt;
    size_t at = 0;
    for (const auto& [key, column] : m_columns) {
        if (layout.boardColumns.at(at++).positions.size() != column.first.size())
            return std::nullopt;
        layout.boardColumnCounts << column.count;
    }
    return layout;
}

} // namespace korvane

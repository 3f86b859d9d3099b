#include "features/projects/presentation/board_first_rows.h"

#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/lower_case_units.h"

#include <algorithm>

namespace korvane {

namespace {

// The column of the tasks without labels comes after every label's.
constexpr qint64 kLabelColumn = 0;
constexpr qint64 kUnlabelledColumn = 1;

} // namespace

BoardFirstRows::BoardFirstRows(ProjectTaskLayoutInput shape, qsizetype rowsPerColumn)
    : m_shape(std::move(shape))
    , m_rowsPerColumn(std::max<qsizetype>(1, rowsPerColumn))
    , m_today(QDate::currentDate())
    , m_passes(m_shape.options, m_shape.labelNames, m_today)
{
    const DisplayOptions& options = m_shape.options;
    m_readsDueDates = options.groupBy == DisplayGroupBy::DueDate || options.groupBy == DisplayGroupBy::None
        || options.sortBy == DisplaySortBy::DueDate || options.dueFilter != DisplayDueFilter::All;
    m_readsLabels = options.groupBy == DisplayGroupBy::Label || m_passes.readsLabels();
    m_filtersByLabel = m_passes.readsLabels();
}

bool BoardFirstRows::canPick(const ProjectTaskLayoutInput& shape)
{
    return !shape.isEvent && shape.options.layout == DisplayLayout::Board && shape.options.sortBy != DisplaySortBy::Smart;
}

BoardFirstRows::SortKey BoardFirstRows::sortKey(const MirroredTask& task, const std::optional<QDateTime>& due,
                                                qsizetype position)
{
    switch (m_shape.options.sortBy) {
    case DisplaySortBy::Priority:
        return {task.priority(), {}, position};
    case DisplaySortBy::DueDate:
        return {dueDateSortNumber(due), {}, position};
    case DisplaySortBy::CreatedAt:
        return {createdSortNumber(task.createdAt()), {}, position};
    case DisplaySortBy::Name:
        // Lower-cased as the whole board's sort lowers it, compared by code units.
        m_title.clear();
        appendLowerCase(m_title, task.title());
        return {0, m_title, position};
    case DisplaySortBy::Manual:
    case DisplaySortBy::Smart:
        break;
    }
    return {task.sortOrder(), {}, position};
}

BoardFirstRows::Column& BoardFirstRows::numberColumn(qint64 number)
{
    Column*& column = m_numberColumns[number];
    if (!column)
        column = &m_columns[ColumnKey{number, {}, {}}];
    return *column;
}

BoardFirstRows::Column& BoardFirstRows::labelColumn(const QString& name)
{
    Column*& column = m_labelColumns[name];
    if (!column)
        column = &m_columns[ColumnKey{kLabelColumn, name.toLower(), name}];
    return *column;
}

const BoardFirstRows::LabelSet& BoardFirstRows::labelSetOf(const MirroredTask& task)
{
    const TaskLabelLinks* labels = task.labels();
    auto known = m_labelSets.constFind(labels);
    if (known == m_labelSets.cend())
        known = m_labelSets.insert(labels, judgeLabelSet(task));
    return *known;
}

BoardFirstRows::LabelSet BoardFirstRows::judgeLabelSet(const MirroredTask& task)
{
    // A task's names are a look-up by its id in the whole account's table, and a large
    // account has thousands of sets of two or three labels: most need no look-up.
    const TaskLabelLinks* labels = task.labels();
    LabelSet set;
    if (labels && allTurnedDown(*labels))
        return set;
    if (labels) {
        const auto names = m_shape.labelNames.constFind(task.id());
        set.names = names == m_shape.labelNames.cend() ? nullptr : &*names;
    }
    set.passes = m_passes.passesLabels(set.names);
    // A label gone since has no name: it says nothing of the sets it is in. The names
    // come once per link, so a label linked twice beside a gone one would match a count
    // of labels: the links are counted.
    const bool turnedDown = !set.passes && m_filtersByLabel;
    if (turnedDown && labels && set.names && set.names->size() == linkCountOf(*labels)) {
        for (const TaskLabelLink& link : *labels)
            m_labelsTurnedDown.insert(link.labelId);
    }
    return set;
}

qsizetype BoardFirstRows::linkCountOf(const TaskLabelLinks& labels)
{
    qsizetype links = 0;
    for (const TaskLabelLink& link : labels)
        links += link.count;
    return links;
}

bool BoardFirstRows::allTurnedDown(const TaskLabelLinks& labels) const
{
    if (!m_filtersByLabel || labels.isEmpty())
        return false;
    return std::all_of(labels.begin(), labels.end(),
                       [this](const TaskLabelLink& link) { return m_labelsTurnedDown.contains(link.labelId); });
}

// The columns the task stands in: one, or one per label of the task.
template<typename Visit>
void BoardFirstRows::visitColumns(const MirroredTask& task, const std::optional<QDateTime>& due,
                                  const QStringList* labelNames, Visit visit)
{
    switch (m_shape.options.groupBy) {
    case DisplayGroupBy::Priority:
        visit(numberColumn(task.priority()));
        return;
    case DisplayGroupBy::Project:
        // A project's tasks are all in the column of its name.
        visit(numberColumn(0));
        return;
    case DisplayGroupBy::Label: {
        if (!labelNames || labelNames->isEmpty()) {
            visit(numberColumn(kUnlabelledColumn));
            return;
        }
        for (const QString& name : *labelNames)
            visit(labelColumn(name));
        return;
    }
    case DisplayGroupBy::DueDate:
    case DisplayGroupBy::None:
        // A board without a grouping has its columns by due date.
        visit(numberColumn(dueGroupKey(due, m_today)));
        return;
    }
}

void BoardFirstRows::offer(Column& column, const SortKey& key, const MirroredTask& task) const
{
    ++column.count;
    std::vector<Pick>& first = column.first;
    if (qsizetype(first.size()) == m_rowsPerColumn) {
        if (!(key < first.front().key()))
            return;
        std::pop_heap(first.begin(), first.end());
        first.back() = Pick{key.number, std::u16string(key.text), key.position, &task};
    } else {
        first.push_back(Pick{key.number, std::u16string(key.text), key.position, &task});
    }
    std::push_heap(first.begin(), first.end());
}

void BoardFirstRows::add(const MirroredTask& task)
{
    const qsizetype position = m_position++;
    if (task.isCompleted() && !m_shape.showCompleted)
        return;
    // The labels first: a filter on a label leaves out most tasks.
    const QStringList* labelNames = nullptr;
    if (m_readsLabels) {
        const LabelSet& labels = labelSetOf(task);
        if (!labels.passes)
            return;
        labelNames = labels.names;
    }
    const std::optional<QDateTime> due = m_readsDueDates ? task.dueDate() : std::nullopt;
    if (!m_passes.passesDueAndPriority(due, task.priority()))
        return;
    const SortKey key = sortKey(task, due, position);
    visitColumns(task, due, labelNames, [&](Column& column) { offer(column, key, task); });
}

std::optional<ProjectTaskLayout> BoardFirstRows::layout() const
{
    // The tasks picked, in the list's order, each once: the board of them lays out as
    // the whole board does, each column its first rows (the order in a column keeps
    // the list's order among equal keys).
    std::vector<const Pick*> picked;
    for (const auto& [key, column] : m_columns) {
        for (const Pick& pick : column.first)
            picked.push_back(&pick);
    }
    std::sort(picked.begin(), picked.end(), [](const Pick* a, const Pick* b) { return a->position < b->position; });
    picked.erase(std::unique(picked.begin(), picked.end(),
                             [](const Pick* a, const Pick* b) { return a->position == b->position; }),
                 picked.end());
    QList<TaskEntry> tasks;
    tasks.reserve(qsizetype(picked.size()));
    for (const Pick* pick : picked)
        tasks.append(pick->task->entry());
    ProjectTaskLayoutInput input = m_shape;
    input.tasks = AsyncValue<QList<TaskEntry>>::data(std::move(tasks));
    ProjectTaskLayout layout = layoutProjectTasks(input);
    if (layout.view != ProjectTaskView::Board)
        return m_columns.empty() ? std::optional<ProjectTaskLayout>(std::move(layout)) : std::nullopt;
    if (layout.boardColumns.size() != m_columns.size())
        return std::nullopt;
    size_t at = 0;
    for (const auto& [key, column] : m_columns) {
        // A task of two labels picked for one of its columns also stands in the other,
        // after that column's first rows: it is not one of them.
        std::vector<qsizetype>& positions = layout.boardColumns.at(at++).positions;
        if (positions.size() < column.first.size())
            return std::nullopt;
        positions.resize(column.first.size());
        layout.boardColumnCounts << column.count;
    }
    return layout;
}

} // namespace korvane

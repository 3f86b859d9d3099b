#include "features/display/domain/display_filters.h"

#include <optional>

namespace korvane {

namespace {

bool passesDueFilter(const TaskEntry& task, DisplayDueFilter filter, const QDate& today)
{
    if (filter == DisplayDueFilter::All)
        return true;
    if (filter == DisplayDueFilter::None)
        return !task.dueDate;
    if (!task.dueDate)
        return false;
    const QDate day = task.dueDate->date();
    switch (filter) {
    case DisplayDueFilter::Today:
        return day == today;
    case DisplayDueFilter::Overdue:
        return day < today;
    case DisplayDueFilter::Week:
        // Today and the seven calendar days after it, whatever clock change lies between.
        return day >= today && day <= today.addDays(7);
    default:
        return true;
    }
}

bool passesPriorityFilter(const TaskEntry& task, DisplayPriorityFilter filter)
{
    return filter == DisplayPriorityFilter::All || task.priority == qint64(filter);
}

bool passesLabelFilter(const TaskEntry& task, const std::optional<QString>& condition, const TaskLabelNames& labelNames)
{
    if (!condition || condition->isEmpty())
        return true;
    const auto names = labelNames.constFind(task.id);
    const bool hasLabels = names != labelNames.cend() && !names->isEmpty();
    if (*condition == DisplayOptions::kNoLabel)
        return !hasLabels;
    if (!hasLabels)
        return false;
    for (const QString& name : *names) {
        if (name.toLower() == *condition)
            return true;
    }
    return false;
}

} // namespace

DisplayFilterTest::DisplayFilterTest(const DisplayOptions& options, const TaskLabelNames& labelNames, const QDate& today)
    : m_options(options)
    , m_labelNames(labelNames)
    , m_today(today)
    , m_active(options.hasActiveFilters())
{
    if (options.labelFilter) {
        const QString trimmed = options.labelFilter->trimmed();
        m_labelCondition = trimmed == DisplayOptions::kNoLabel ? trimmed : trimmed.toLower();
    }
}

bool DisplayFilterTest::operator()(const TaskEntry& task) const
{
    return !m_active
        || (passesDueFilter(task, m_options.dueFilter, m_today) && passesPriorityFilter(task, m_options.priorityFilter)
            && passesLabelFilter(task, m_labelCondition, m_labelNames));
}

QList<TaskEntry> applyDisplayFilters(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                     const TaskLabelNames& labelNames, const QDate& today)
{
    if (!options.hasActiveFilters())
        return tasks;
    const DisplayFilterTest passes(options, labelNames, today);
    QList<TaskEntry> kept;
    for (const TaskEntry& task : tasks) {
        if (passes(task))
            kept.append(task);
    }
    return kept;
}

} // namespace korvane

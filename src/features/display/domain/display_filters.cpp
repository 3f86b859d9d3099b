/*
 * Decides which tasks stay in a list under its due-date, priority and label filters. The
 * DisplayFilterTest constructor settles once how labels are compared and prepares the wanted
 * label; passes() then judges each task, leaving the label lookup for last. With no active filter
 * the passes functions accept any task. The test holds references to the options and label names,
 * so both must outlive it.
 */
#include "features/display/domain/display_filters.h"

#include <optional>

namespace korvane {

namespace {

bool passesDueFilter(const std::optional<QDateTime>& dueDate, DisplayDueFilter filter, const QDate& today)
{
    if (filter == DisplayDueFilter::All)
        return true;
    if (filter == DisplayDueFilter::None)
        return !dueDate;
    // The remaining filters compare days, so a task without a due date fails them.
    if (!dueDate)
        return false;
    // The time of day is dropped: a task due at 09:00 today still counts as today in the
    // afternoon, not as overdue.
    const QDate day = dueDate->date();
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

bool passesPriorityFilter(qint64 priority, DisplayPriorityFilter filter)
{
    // Relies on P1 to P4 having the values 1 to 4: P3 keeps tasks whose priority is 3.
    return filter == DisplayPriorityFilter::All || priority == qint64(filter);
}

// A label name as the filter compares it: exactly when a label is spelled as the
// filter ("дом" and "Дом" are two labels), else ignoring case.
QString labelKey(const QString& name, bool exact)
{
    return exact ? name.trimmed() : name.trimmed().toLower();
}

// Only the stored names are trimmed here; the caller must pass `wanted` already trimmed.
bool spelledExactly(const QString& wanted, const TaskLabelNames& labelNames)
{
    for (const QStringList& names : labelNames) {
        for (const QString& name : names) {
            if (name.trimmed() == wanted)
                return true;
        }
    }
    return false;
}

// The pointer leads into the map itself and holds only while the map is unchanged.
const QStringList* labelNamesOf(const QString& taskId, const TaskLabelNames& labelNames)
{
    const auto names = labelNames.constFind(taskId);
    return names == labelNames.cend() ? nullptr : &*names;
}

// The condition must already have gone through labelKey() with the same `exact`, as only the
// task's names are converted here.
bool passesLabelFilter(const QStringList* names, const std::optional<QString>& condition, bool exact)
{
    if (!condition || condition->isEmpty())
        return true;
    const bool hasLabels = names && !names->isEmpty();
    if (*condition == DisplayOptions::kNoLabel)
        return !hasLabels;
    if (!hasLabels)
        return false;
    for (const QString& name : *names) {
        if (labelKey(name, exact) == *condition)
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
        // With only "Дом" stored, the filter "дом" is not exact and matches it ignoring case; once
        // a label "дом" exists too, only that one matches. The no-label marker counts as exact so
        // that lowercasing cannot change it before it is compared.
        m_exactLabel = trimmed == DisplayOptions::kNoLabel || spelledExactly(trimmed, labelNames);
        m_labelCondition = labelKey(trimmed, m_exactLabel);
    }
}

bool DisplayFilterTest::operator()(const TaskEntry& task) const
{
    return passes(task.dueDate, task.priority, task.id);
}

bool DisplayFilterTest::passes(const std::optional<QDateTime>& dueDate, qint64 priority, const QString& taskId) const
{
    // readsLabels() comes first, so the map is not searched when labels play no part.
    return !m_active
        || (passesDueAndPriority(dueDate, priority)
            && (!readsLabels() || passesLabelFilter(labelNamesOf(taskId, m_labelNames), m_labelCondition, m_exactLabel)));
}

bool DisplayFilterTest::passesLabels(const QStringList* names) const
{
    return !m_active || passesLabelFilter(names, m_labelCondition, m_exactLabel);
}

bool DisplayFilterTest::passesDueAndPriority(const std::optional<QDateTime>& dueDate, qint64 priority) const
{
    return !m_active
        || (passesDueFilter(dueDate, m_options.dueFilter, m_today) && passesPriorityFilter(priority, m_options.priorityFilter));
}

// A filter made only of spaces was trimmed to empty in the constructor and counts as no label
// filter.
bool DisplayFilterTest::readsLabels() const
{
    return m_active && m_labelCondition && !m_labelCondition->isEmpty();
}

// Call this and wantsLabel() only when readsLabels() is true, as both dereference the condition
// unchecked.
bool DisplayFilterTest::wantsNoLabel() const
{
    return *m_labelCondition == DisplayOptions::kNoLabel;
}

bool DisplayFilterTest::wantsLabel(const QString& name) const
{
    return labelKey(name, m_exactLabel) == *m_labelCondition;
}

QList<TaskEntry> applyDisplayFilters(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                     const TaskLabelNames& labelNames, const QDate& today)
{
    // Returns before the test is built, whose constructor may scan all label names.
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

#include "features/filters/domain/filter_evaluator.h"

#include <QDateTime>

namespace korvane {

namespace {

// An invalid date-time has no day; it is neither today nor before it.
std::optional<QDate> localDay(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    return value->toLocalTime().date();
}

bool isOnDay(const std::optional<QDateTime>& value, const QDate& day)
{
    const std::optional<QDate> local = localDay(value);
    return local && *local == day;
}

// Compares calendar dates, so a task due earlier today, even at a past time, is not overdue.
bool isBeforeDay(const std::optional<QDateTime>& value, const QDate& day)
{
    const std::optional<QDate> local = localDay(value);
    return local && *local < day;
}

// Names are compared whole after the locale-independent Unicode lower-case mapping;
// no trimming and no accent folding ("ё" stays apart from "е").
bool hasNameIgnoringCase(const QStringList& names, const QString& wanted)
{
    const QString loweredWanted = wanted.toLower();
    for (const QString& name : names) {
        if (name.toLower() == loweredWanted)
            return true;
    }
    return false;
}

} // namespace

bool FilterEvaluator::matches(const FilterQuery& query, const TaskEntry& task, const std::optional<QString>& currentUserId,
                              const QStringList& labelNames, const std::optional<QString>& projectName,
                              const QDate& today) const
{
    if (query.completed && task.isCompleted != *query.completed)
        return false;
    // Read back the way every stored priority is, so a stray value filters as the P4 it shows as.
    if (query.priority && taskPriorityFromValue(task.priority) != *query.priority)
        return false;
    if (query.today && !isOnDay(task.dueDate, today))
        return false;
    if (query.overdue && !isBeforeDay(task.dueDate, today))
        return false;
    if (query.noDate && task.dueDate)
        return false;
    if (query.deadlineToday && !isOnDay(task.deadline, today))
        return false;
    if (query.deadlineOverdue && !isBeforeDay(task.deadline, today))
        return false;
    if (query.assignedToMe && (!currentUserId || currentUserId != task.assigneeUserId))
        return false;
    if (query.project && (!projectName || projectName->toLower() != query.project->toLower()))
        return false;
    if (query.label && !hasNameIgnoringCase(labelNames, *query.label))
        return false;
    return true;
}

} // namespace korvane

/*
 * Turns requests for task lists, counts and single reads into calls on m_tasks, or on
 * m_filterMatcher for a typed filter. Scopes that depend on time take one moment, given by the
 * caller or read from now(), and use it for the whole request. Lists and counts choose by scope
 * separately: watchTasks picks a query, countTasks builds a filter. The watch and count methods
 * return live results, the rest a plain answer read once.
 */
#include "features/tasks/application/task_repository.h"

#include "database/korvane_database.h"
#include "features/tasks/application/timed_first_task_list.h"

#include <stdexcept>

namespace korvane {

LiveTaskList TaskRepository::watchTasks(const TaskListQuery& query, bool includeCompleted,
                                        const std::optional<QDateTime>& now)
{
    // The parameter hides the method of the same name, hence this->now(). One moment is fixed here
    // for whichever scope is chosen.
    const QDateTime at = now.value_or(this->now());
    switch (query.scope) {
    case TaskListScope::Inbox:
        return m_tasks.watchInbox(includeCompleted);
    case TaskListScope::Today:
        // includeCompleted has no effect on this scope: true is passed whatever the caller asked.
        // The wrapper puts the rows into the day's order and keeps following the source.
        return std::make_shared<TimedFirstTaskList>(m_tasks.watchToday(at, true));
    case TaskListScope::Upcoming:
        return m_tasks.watchUpcoming(at);
    case TaskListScope::Project:
        // The id is optional in the query, so it is tested before being dereferenced; a project
        // scope without one throws instead of listing something else.
        if (!query.projectId)
            throw std::invalid_argument("a project task list needs a project id");
        return m_tasks.watchProject(*query.projectId, includeCompleted);
    // Leaves the switch for the shared return below, where includeCompleted still counts.
    case TaskListScope::All:
        break;
    }
    return m_tasks.watchAllOpen(includeCompleted);
}

LiveTaskList TaskRepository::watchOverdueTasks(const std::optional<QDateTime>& now)
{
    return m_tasks.watchOverdue(now.value_or(this->now()), true);
}

std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> TaskRepository::watchOverdueFirstRows(const QDateTime& now,
                                                                                                  int count)
{
    // The moment is required here, with no fallback to now(), so the caller decides what counts as
    // overdue.
    return m_tasks.watchFirstRows(TaskFilter::overdue(now, true), count);
}

std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> TaskRepository::watchInboxFirstRows(int count)
{
    return m_tasks.watchFirstRows(TaskFilter::inbox(false), count);
}

QList<TaskEntry> TaskRepository::upcomingFirstDays(const QDateTime& now, int count)
{
    return m_tasks.upcomingFirstDays(now, count);
}

std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> TaskRepository::watchTask(const QString& id)
{
    return m_tasks.watchById(id);
}

std::shared_ptr<LiveQuery<QList<LabelEntry>>> TaskRepository::watchTaskLabels(const QString& id)
{
    return m_tasks.watchLabelsForTask(id);
}

LiveTaskList TaskRepository::watchAssignedTo(const QString& userId)
{
    return m_tasks.watchAssignedTo(userId);
}

// Builds one filter for the scope, then narrows it to one user if asked. Project and All throw
// here although watchTasks accepts them, so a caller must not pass on just any query.
LiveTaskCount TaskRepository::countTasks(const TaskListQuery& query, const std::optional<QDateTime>& now,
                                         const std::optional<QString>& keptUser)
{
    const QDateTime at = now.value_or(this->now());
    TaskFilter filter;
    switch (query.scope) {
    case TaskListScope::Inbox:
        filter = TaskFilter::inbox();
        break;
    case TaskListScope::Today:
        filter = TaskFilter::todayAndOverdue(at);
        break;
    case TaskListScope::Upcoming:
        filter = TaskFilter::upcoming(at);
        break;
    case TaskListScope::Project:
    case TaskListScope::All:
        throw std::invalid_argument("only the inbox, today and upcoming lists are counted");
    }
    // No keptUser means the scope's filter is counted as it is.
    return m_tasks.watchCount(keptUser ? filter.keepingOnlyAssignedTo(*keptUser) : filter);
}

LiveTaskCount TaskRepository::countAssignedTo(const QString& userId)
{
    return m_tasks.watchCount(TaskFilter::assignedTo(userId));
}

LiveTaskList TaskRepository::watchArchivedTasks()
{
    return m_tasks.watchArchived();
}

LiveTaskList TaskRepository::watchCompletedOn(const QDateTime& day)
{
    return m_tasks.watchCompletedOn(day);
}

LiveTaskList TaskRepository::watchLabelTasks(const QString& labelId)
{
    return m_tasks.watchByLabel(labelId);
}

LiveTaskList TaskRepository::watchFilteredTasks(const QString& text)
{
    // The date is handed over as a function, so each call reads the current day instead of one
    // frozen when the watch began. It captures this, so the repository must be alive whenever it
    // is called.
    return m_filterMatcher.watch(text, [this] { return now().date(); });
}

QList<TaskEntry> TaskRepository::allOpenTasksOnce()
{
    return m_tasks.allOpen();
}

PackedIds TaskRepository::openTaskIdsOnce()
{
    return m_tasks.openTaskIds();
}

PackedIds TaskRepository::notifiableInactiveTaskIdsOnce()
{
    return m_tasks.notifiableInactiveTaskIds();
}

QMap<QDate, int> TaskRepository::dueDateCounts()
{
    QMap<QDate, int> counts;
    // Days are local, not UTC: with a local zone of UTC+3, a task due at 22:30 UTC on 1 May counts
    // for 2 May. A day's count starts at zero on first use, so days without due tasks are absent
    // from the map.
    for (const QDateTime& due : m_tasks.openDueDates())
        ++counts[due.toLocalTime().date()];
    return counts;
}

QStringList TaskRepository::labelNamesOf(const QString& taskId)
{
    QStringList names;
    // The lookup takes a set of tasks, so a single id is wrapped in a list and its own labels
    // picked out of the answer.
    for (const LabelEntry& label : m_tasks.labelsForTasks({taskId}).value(taskId))
        names.append(label.name);
    return names;
}

} // namespace korvane

/*
 * Keeps a project's figures in step with single task changes. Counting a task records its due
 * state and section slot, and taking it out replays that record with a step of -1, so the task's
 * old fields are not needed. The day boundaries are fixed at construction, so figures for another
 * day take a new tally.
 */
#include "features/projects/domain/project_dashboard_tally.h"

namespace korvane {

ProjectDashboardTally::ProjectDashboardTally(const QString& projectId, const QList<SectionEntry>& sections,
                                             const QDateTime& now)
    : m_projectId(projectId)
    // Calendar day boundaries, not +24 h, so a daylight-saving day is counted whole.
    , m_today(now.date(), QTime(0, 0))
    , m_tomorrow(now.date().addDays(1), QTime(0, 0))
{
    for (const SectionEntry& section : sections) {
        if (section.projectId != projectId)
            continue;
        // A slot number doubles as an index into m_stats.sections, so both lists must grow
        // together and skip the same sections.
        m_sectionSlots.add(section.id);
        m_stats.sections.append({section.name, 0});
    }
}

void ProjectDashboardTally::count(const TaskEntry& task)
{
    // This runs even for a task countNew then refuses: that is how one deleted or moved to another
    // project leaves the figures.
    forget(task.id);
    countNew(task);
}

void ProjectDashboardTally::countAll(const QList<TaskEntry>& tasks)
{
    m_counted.reserve(m_counted.size() + tasks.size());
    countUncounted(std::span<const TaskEntry>(tasks.constData(), size_t(tasks.size())));
}

void ProjectDashboardTally::countUncounted(std::span<const TaskEntry> tasks)
{
    for (const TaskEntry& task : tasks)
        countNew(task);
}

void ProjectDashboardTally::countNew(const TaskEntry& task)
{
    if (task.projectId != m_projectId || task.deletedAt)
        return;
    // A due date of tomorrow or later matches no branch below and keeps the default Later.
    Place place;
    if (task.isCompleted)
        place.state = DueState::Completed;
    else if (!task.dueDate)
        place.state = DueState::Undated;
    else if (*task.dueDate < m_today)
        place.state = DueState::Overdue;
    else if (*task.dueDate < m_tomorrow)
        place.state = DueState::Today;
    // A section id that is not among the project's also gives -1, so its task counts as
    // unsectioned.
    place.section = task.sectionId ? m_sectionSlots.indexOf(*task.sectionId) : -1;
    // insert would replace an earlier record without undoing its figures, hence the rule that the
    // task is not counted yet.
    m_counted.insert(task.id, place);
    add(place, 1);
}

void ProjectDashboardTally::forget(const QString& taskId)
{
    const auto counted = m_counted.constFind(taskId);
    if (counted == m_counted.cend())
        return;
    add(*counted, -1);
    m_counted.erase(counted);
}

void ProjectDashboardTally::add(const Place& place, int step)
{
    switch (place.state) {
    case DueState::Completed:
        m_stats.completedCount += step;
        return; // a completed task counts in no section
    case DueState::Undated:
        m_stats.noDateCount += step;
        break;
    case DueState::Overdue:
        m_stats.overdueCount += step;
        break;
    case DueState::Today:
        m_stats.dueTodayCount += step;
        break;
    case DueState::Later:
        break;
    }
    m_stats.openCount += step;
    if (place.section < 0)
        m_stats.unsectionedCount += step;
    else
        m_stats.sections[place.section].openCount += step;
}

} // namespace korvane

#pragma once

#include "features/projects/domain/project_dashboard_stats.h"
#include "features/projects/domain/section_slots.h"

#include <QDate>
#include <QHash>

#include <span>

namespace korvane {

// A project's progress figures kept current one task at a time: where each task was
// counted is remembered, so a changed task is taken out of its figures and counted
// again, at the cost of that task.
class ProjectDashboardTally
{
public:
    ProjectDashboardTally() = default;
    // Empty figures of the project's sections, overdue and today as of `now`.
    ProjectDashboardTally(const QString& projectId, const QList<SectionEntry>& sections, const QDateTime& now);

    // Counts the task, taking out first where it was counted before.
    void count(const TaskEntry& task);
    // Counts a whole list of tasks, each once, into figures that counted none yet:
    // no task is looked for among the counted ones first.
    void countAll(const QList<TaskEntry>& tasks);
    // Counts tasks none of which was counted yet, as countAll, a stretch at a time.
    void countUncounted(std::span<const TaskEntry> tasks);
    // Makes room for this many counted tasks.
    void reserve(qsizetype tasks) { m_counted.reserve(tasks); }
    // Takes the task out of the figures, if it was counted.
    void forget(const QString& taskId);
    // Whether its overdue and today are `day`'s.
    bool isOf(const QDate& day) const { return m_today.date() == day; }
    const ProjectDashboardStats& stats() const { return m_stats; }

private:
    enum class DueState : quint8 { Completed, Undated, Overdue, Today, Later };
    struct Place
    {
        int section = -1; // -1: no section of the project
        DueState state = DueState::Later;
    };
    void add(const Place& place, int step);
    // Counts a task not counted before.
    void countNew(const TaskEntry& task);

    QString m_projectId;
    SectionSlots m_sectionSlots;
    QDateTime m_today;
    QDateTime m_tomorrow;
    ProjectDashboardStats m_stats;
    QHash<QString, Place> m_counted;
};

} // namespace korvane

#include "features/projects/domain/project_dashboard_stats.h"
#include "features/projects/domain/section_slots.h"

#include <QHash>

#include <cmath>

namespace korvane {

double ProjectDashboardStats::completionRatio() const
{
    const int total = openCount + completedCount;
    return total == 0 ? 0.0 : double(completedCount) / double(total);
}

int ProjectDashboardStats::completionPercent() const
{
    // Integer arithmetic: 1 of 8 is exactly 12.5 and must round up.
    const int total = openCount + completedCount;
    if (total == 0)
        return 0;
    return int((qint64(completedCount) * 200 + total) / (qint64(total) * 2));
}

ProjectDashboardStats ProjectDashboardStats::fromEntries(const QString& projectId, const QList<TaskEntry>& tasks,
                                                         const QList<SectionEntry>& sections, const QDateTime& now)
{
    // Calendar day boundaries, not +24 h, so a daylight-saving day is counted whole.
    const QDateTime today(now.date(), QTime(0, 0));
    const QDateTime tomorrow(now.date().addDays(1), QTime(0, 0));

    ProjectDashboardStats stats;
    SectionSlots indexOf;
    for (const SectionEntry& section : sections) {
        if (section.projectId != projectId)
            continue;
        indexOf.add(section.id);
        stats.sections.append({section.name, 0});
    }
    for (const TaskEntry& task : tasks) {
        if (task.projectId != projectId || task.deletedAt)
            continue;
        if (task.isCompleted) {
            ++stats.completedCount;
            continue;
        }
        ++stats.openCount;
        if (!task.dueDate)
            ++stats.noDateCount;
        else if (*task.dueDate < today)
            ++stats.overdueCount;
        else if (*task.dueDate < tomorrow)
            ++stats.dueTodayCount;
        const int section = task.sectionId ? indexOf.indexOf(*task.sectionId) : -1;
        if (section < 0)
            ++stats.unsectionedCount;
        else
            ++stats.sections[section].openCount;
    }
    return stats;
}

} // namespace korvane

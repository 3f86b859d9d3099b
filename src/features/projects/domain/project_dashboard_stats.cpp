/*
 * Derives the completion figures from the stored counts, and builds a full set of figures by
 * feeding the tasks one by one to a tally.
 */
#include "features/projects/domain/project_dashboard_stats.h"

#include "features/projects/domain/project_dashboard_tally.h"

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
    // Adding half the divisor rounds to nearest: 199 of 200 gives 40000 / 400 = 100, with one task
    // still open.
    return int((qint64(completedCount) * 200 + total) / (qint64(total) * 2));
}

ProjectDashboardStats ProjectDashboardStats::fromEntries(const QString& projectId, const QList<TaskEntry>& tasks,
                                                         const QList<SectionEntry>& sections, const QDateTime& now)
{
    ProjectDashboardTally tally(projectId, sections, now);
    // An id repeated in the list counts once, by its last entry, since count() first takes out the
    // earlier one.
    for (const TaskEntry& task : tasks)
        tally.count(task);
    return tally.stats();
}

} // namespace korvane

#pragma once

#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace korvane {

struct ProjectDashboardSectionStats
{
    QString name;
    int openCount = 0;
    bool operator==(const ProjectDashboardSectionStats&) const = default;
};

// A project's progress figures, counted over its live tasks (completed included).
struct ProjectDashboardStats
{
    int openCount = 0;
    int completedCount = 0;
    int overdueCount = 0;
    int dueTodayCount = 0;
    int noDateCount = 0;
    QList<ProjectDashboardSectionStats> sections;
    int unsectionedCount = 0;

    double completionRatio() const;
    // The ratio as a whole percentage, halves rounded away from zero.
    int completionPercent() const;

    static ProjectDashboardStats fromEntries(const QString& projectId, const QList<TaskEntry>& tasks,
                                             const QList<SectionEntry>& sections, const QDateTime& now);

    bool operator==(const ProjectDashboardStats&) const = default;
};

} // namespace korvane

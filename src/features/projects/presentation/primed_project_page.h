#pragma once

#include "database/tables/projects_table.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

class ProviderScope;

// A project page's data read straight from storage when the page opens, so the first
// frame shows the project instead of placeholders; each part gives way to its live
// value.
struct PrimedProjectPage
{
    std::optional<std::optional<ProjectEntry>> project;
    std::optional<QList<TaskEntry>> tasks;
    std::optional<QList<SectionEntry>> sections;
    QStringList hidden;
    QStringList collapsed;
};

// All but the tasks; none when storage cannot be read.
std::optional<PrimedProjectPage> primeProjectPage(ProviderScope& scope, const QString& projectId);
// The project's tasks with the completed ones, from the rows in memory once they
// have been read; none when storage cannot be read.
std::optional<QList<TaskEntry>> primeProjectTasks(ProviderScope& scope, const QString& projectId);
// The same tasks, with the completed ones, where the rows in memory hold them, without
// copying any (valid until those rows next take in a commit); none when no copy of the
// rows is held or storage cannot be read.
std::optional<std::vector<const TaskEntry*>> primeProjectTaskRows(ProviderScope& scope, const QString& projectId);

} // namespace korvane

#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/projects_table.h"
#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/display/domain/display_options.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace korvane {

class ProviderScope;
class MirroredTask;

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
    // The project's own display options (a board, a grouping), when it has stored any.
    std::optional<DisplayOptions> options;
    // The project's membership rows: whether the user may edit is known at once.
    QList<ProjectMemberRow> members;
};

// All but the tasks; none when storage cannot be read.
std::optional<PrimedProjectPage> primeProjectPage(ProviderScope& scope, const QString& projectId);
// The project's tasks with the completed ones, from the rows in memory once they
// have been read; none when storage cannot be read.
std::optional<QList<TaskEntry>> primeProjectTasks(ProviderScope& scope, const QString& projectId);
// Hands the same tasks, with the completed ones, to `visit` where the rows in memory
// hold them, without copying any (what is made from them is to be made before the
// event loop runs again); false when no copy of the rows is held or storage cannot be
// read.
bool primeProjectTaskRows(ProviderScope& scope, const QString& projectId,
                          const std::function<void(const MirroredTask&)>& visit);

} // namespace korvane

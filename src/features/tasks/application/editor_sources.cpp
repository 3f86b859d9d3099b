/*
 * Defines the live queries behind the task editor's project and label choices, each taken from a
 * DAO of the scope's database. The lists need no argument, while the single project is looked up
 * by id.
 */
#include "features/tasks/application/editor_sources.h"

#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "shared/providers/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<LiveQuery<QList<ProjectEntry>>>> editorProjectsProvider{
    "editorProjectsProvider",
    [](ProviderScope& scope) { return scope.read(databaseProvider)->projectDao().watchActiveProjects(); }};

const Provider<std::shared_ptr<LiveQuery<QList<LabelEntry>>>> editorLabelsProvider{
    "editorLabelsProvider", [](ProviderScope& scope) { return scope.read(databaseProvider)->labelDao().watchLabels(); }};

// Needed beside the active list, which has no row for an archived project.
const FamilyProvider<QString, LiveQuery<std::optional<ProjectEntry>>> editorProjectByIdProvider{
    "editorProjectByIdProvider",
    [](ProviderScope& scope, const QString& id) { return scope.read(databaseProvider)->projectDao().watchById(id); }};

} // namespace korvane

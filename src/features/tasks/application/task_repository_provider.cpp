/*
 * Builds the task repository and the parsing and matching helpers on demand, as shared pointers.
 * The repository's factory draws on its scope for the database and the activity log, while the
 * other three ignore the scope and build const objects.
 */
#include "features/tasks/application/task_repository_provider.h"

#include "features/activity/application/activity_log_repository_provider.h"
#include "features/tasks/application/task_repository.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider{
    "taskRepositoryProvider", [](ProviderScope& scope) {
        // The database is passed dereferenced, so the scope must yield a non-null one, and the
        // activity log is passed as the provider returns it.
        return std::make_shared<TaskRepository>(*scope.read(databaseProvider), scope.read(activityLogRepositoryProvider));
    }};

const Provider<std::shared_ptr<const QuickAddParser>> quickAddParserProvider{
    "quickAddParserProvider", [](ProviderScope&) { return std::make_shared<const QuickAddParser>(); }};

const Provider<std::shared_ptr<const FilterQueryParser>> filterQueryParserProvider{
    "filterQueryParserProvider", [](ProviderScope&) { return std::make_shared<const FilterQueryParser>(); }};

const Provider<std::shared_ptr<const FilterEvaluator>> filterEvaluatorProvider{
    "filterEvaluatorProvider", [](ProviderScope&) { return std::make_shared<const FilterEvaluator>(); }};

} // namespace korvane

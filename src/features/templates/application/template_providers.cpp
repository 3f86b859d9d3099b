/*
 * Wires the template controller to its services and offers the user's templates as a value that
 * follows the database. The two providers share only the database: the live list does not go
 * through the shared controller but builds a small one for each read.
 */
#include "features/templates/application/template_providers.h"

#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/application/project_providers.h"
#include "features/templates/application/template_controller.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<TemplateController>> templateControllerProvider{
    "templateControllerProvider", [](ProviderScope& scope) {
        TemplateController::Services services;
        services.database = scope.read(databaseProvider);
        // The controller receives bare pointers and keeps none of these objects alive.
        services.projects = scope.read(projectControllerProvider).get();
        services.sections = scope.read(sectionControllerProvider).get();
        services.tasks = scope.read(taskControllerProvider).get();
        services.currentUser = [] { return currentUserId(); };
        return std::make_shared<TemplateController>(std::move(services));
    }};

const Provider<std::shared_ptr<LiveValue<QList<ProjectTemplate>>>> userTemplatesProvider{
    "userTemplatesProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // Both tables are watched because the list may come from either: the profile's preferences
        // or the local setting.
        auto query = db->watch<QList<ProjectTemplate>>({QStringLiteral("profiles"), QStringLiteral("settings")}, [db] {
            // readUserTemplates uses only the database and the current user, so the other services
            // stay null; no other operation may be called on this controller.
            TemplateController::Services services;
            services.database = db;
            services.currentUser = [] { return currentUserId(); };
            return TemplateController(services).readUserTemplates();
        });
        // Signing in or out changes which list applies without having to touch a watched table, so
        // the query is invalidated by hand.
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, query.get(),
                         &LiveQueryBase::invalidate);
        return deriveLiveValue<QList<ProjectTemplate>>(query, [](const QList<ProjectTemplate>& list) { return list; });
    }};

} // namespace korvane

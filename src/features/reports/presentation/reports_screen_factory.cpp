/*
 * Builds the "/reports" page and opens it with the activity filter already narrowed to one
 * project.
 */
#include "features/reports/presentation/reports_screen_factory.h"

#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/presentation/reports_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"

namespace korvane {

QWidget* createReportsScreen(ProviderScope& scope, const RouteMatch&)
{
    // Created without a parent, so the caller has to take ownership.
    return new ReportsScreen(scope);
}

void openProjectActivity(ProviderScope& scope, const QString& projectId)
{
    // Runs before go(), so the filter already holds the project when the route changes.
    scope.read(activityFeedFilterProvider)->setProject(projectId);
    scope.read(appRouterProvider)->go(QStringLiteral("/reports"));
}

} // namespace korvane

/*
 * Gathers the starting values for a quick-add form opened from no list, and opens the form either
 * directly or when an outside request becomes pending. Both ways pass through openQuickAdd, which
 * reads the defaults afresh for each opening.
 */
#include "features/quick_add/presentation/quick_add_entry.h"

#include "database/daos/project_dao.h"
#include "database/database_providers.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/settings/application/settings_providers.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "shared/util/best_effort.h"

#include <QWidget>

namespace korvane {

QuickAddInitialValues quickAddDefaults(ProviderScope& scope, const std::optional<QDate>& day)
{
    QuickAddInitialValues initial;
    if (day)
        initial.dueDate = quickAddDayStart(*day);
    const AppSettings settings = currentAppSettings(scope);
    initial.defaultPriority = settings.defaultPriority;
    // The project chosen in the settings, while it is active.
    if (const std::optional<QString>& preferred = settings.defaultQuickAddProjectId) {
        // The result is wrapped twice: the first test below is for the attempt, the second for
        // what findById gave. If either is empty, or the project is archived, the form starts with
        // no project set here.
        const auto project = tryBestEffortSync([&] { return scope.read(projectDaoProvider)->findById(*preferred); });
        if (project && *project && !(*project)->isArchived) {
            initial.projectId = (*project)->id;
            initial.projectName = (*project)->name;
        }
    }
    return initial;
}

void openQuickAdd(QWidget* window, ProviderScope& scope, const std::optional<QDate>& day)
{
    if (!window)
        return;
    showQuickAddDialog(window, scope, quickAddDefaults(scope, day));
}

// The request is also the connection's context, so the link ends with it; scope is held by
// reference and must outlive it.
void followQuickAddRequests(WidgetQuickAddRequest& request, std::function<QWidget*()> window, ProviderScope& scope)
{
    QObject::connect(&request, &WidgetQuickAddRequest::changed, &request, [&request, window, &scope] {
        if (!request.isPending())
            return;
        // Read while the request is still pending, before consume.
        const std::optional<QDate> due = request.due();
        request.consume();
        openQuickAdd(window(), scope, due);
    });
}

} // namespace korvane

#include "features/quick_add/presentation/quick_add_entry.h"

#include "database/live_query.h"
#include "features/projects/application/project_providers.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/settings/application/settings_providers.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"

#include <QWidget>

namespace korvane {

void openQuickAdd(QWidget* window, ProviderScope& scope, const std::optional<QDate>& day)
{
    if (!window)
        return;
    QuickAddInitialValues initial;
    if (day)
        initial.dueDate = quickAddDayStart(*day);
    // Opened from no list: the project chosen in the settings, while it is active.
    const auto settings = scope.read(appSettingsProvider);
    const auto projects = scope.read(projectsProvider);
    if (settings->value().hasData() && projects->value().hasData()) {
        const std::optional<QString>& preferred = settings->value().value().defaultQuickAddProjectId;
        for (const ProjectEntry& project : projects->value().value()) {
            if (preferred && project.id == *preferred) {
                initial.projectId = project.id;
                initial.projectName = project.name;
            }
        }
    }
    showQuickAddDialog(window, scope, initial);
}

void followQuickAddRequests(WidgetQuickAddRequest& request, std::function<QWidget*()> window, ProviderScope& scope)
{
    QObject::connect(&request, &WidgetQuickAddRequest::changed, &request, [&request, window, &scope] {
        if (!request.isPending())
            return;
        const std::optional<QDate> due = request.due();
        request.consume();
        openQuickAdd(window(), scope, due);
    });
}

} // namespace korvane

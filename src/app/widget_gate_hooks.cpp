/*
 * Builds the callbacks through which widget actions reach the rest of the program. The lambdas
 * capture the arguments by reference, so auth, scope and db must outlive the returned hooks.
 * Lookups go straight to the task DAO, while completing and postponing go through the task
 * controller, which is read from the scope at call time.
 */
#include "app/widget_gate_hooks.h"

#include "app/auth_gateway.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/shell/domain/reminder_preset.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/providers/provider_scope.h"

namespace korvane {

WidgetActionGate::Hooks widgetGateHooks(AuthGateway& auth, ProviderScope& scope, KorvaneDatabase& db)
{
    WidgetActionGate::Hooks hooks;
    hooks.currentUserId = [&auth]() -> std::optional<QString> {
        const auto user = auth.currentUser();
        return user ? std::optional<QString>(user->id) : std::nullopt;
    };
    hooks.findTask = [&db](const QString& id) { return db.taskDao().findById(id); };
    hooks.complete = [&scope](const QString& id) { scope.read(taskControllerProvider)->setCompleted(id, true); };
    hooks.postponeToTomorrow = [&scope](const QString& id) {
        scope.read(taskControllerProvider)->setDueDate(id, tomorrowMidnight(QDateTime::currentDateTime()));
    };
    return hooks;
}

} // namespace korvane

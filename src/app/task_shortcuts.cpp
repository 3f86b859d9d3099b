/*
 * Carries out a shell shortcut on tasks. The targets are worked out from the selection, the
 * keyboard's active task and the visible ids; opening goes through the router, while rescheduling
 * and priorities go through the task controller. With no target nothing happens, and no message is
 * shown.
 */
#include "app/task_shortcuts.h"

#include "features/navigation/application/app_router.h"
#include "features/shell/domain/shortcut_targets.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/domain/task_priority.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/local_date_time.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>

namespace korvane {

void runTaskShortcut(ProviderScope& scope, AppRouter& router, ShellIntent intent,
                     const std::function<void(const QString& message)>& showMessage)
{
    const auto selection = scope.read(selectedTaskIdsProvider);
    const TaskKeyboardFocusState& focus = scope.read(taskKeyboardFocusProvider)->state();
    if (intent == ShellIntent::OpenTask) {
        // Resolved before the selection is cleared below, because the selection is one of its
        // inputs.
        const auto target = singleShortcutTargetId(selection->ids(), focus.activeTaskId, focus.visibleTaskIds);
        if (!target)
            return;
        if (!selection->ids().isEmpty())
            selection->clear();
        router.push(QStringLiteral("/task/") + *target);
        return;
    }
    const QStringList targets = shortcutTargetIds(selection->ids(), focus.activeTaskId, focus.visibleTaskIds);
    if (targets.isEmpty())
        return;
    // Both kinds of change share these handlers: a user-facing error is shown in its own words,
    // while other exceptions are logged and shown as a general message.
    try {
        if (intent == ShellIntent::RescheduleToday) {
            // Today at local midnight, whatever the time: pressed at 15:30, it still passes 00:00
            // of the same day.
            scope.read(taskControllerProvider)->rescheduleTasks(targets, localDateTime(QDate::currentDate(), QTime(0, 0)));
            return;
        }
        // Whatever is not one of the first three priorities ends up as P4, so callers must pass
        // only task intents; an unrelated one would change priorities.
        const TaskPriority priority = intent == ShellIntent::Priority1 ? TaskPriority::P1
            : intent == ShellIntent::Priority2                         ? TaskPriority::P2
            : intent == ShellIntent::Priority3                         ? TaskPriority::P3
                                                                       : TaskPriority::P4;
        // One call for each task: if the third of five throws, the first two calls have been made
        // and the last two are not.
        for (const QString& id : targets)
            scope.read(taskControllerProvider)->setPriority(id, priority);
    } catch (const UserFacingError& error) {
        showMessage(error.message());
    } catch (const std::exception& error) {
        qWarning() << "task shortcut failed:" << error.what();
        showMessage(QStringLiteral("Не удалось сохранить изменения"));
    }
}

} // namespace korvane

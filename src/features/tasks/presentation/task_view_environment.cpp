/*
 * Makes the window's shared task environment on first read and resolves the task services through
 * it. The environment keeps a plain pointer to its provider scope, and its accessors read their
 * provider through that pointer on each call, so the scope must outlive any use of them.
 */
#include "features/tasks/presentation/task_view_environment.h"

#include "database/database_providers.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/widget_task_action_host.h"
#include "shared/providers/provider_scope.h"

namespace korvane {

namespace {

const Provider<std::shared_ptr<TaskViewEnvironment>> environmentProvider{
    "taskViewEnvironment", [](ProviderScope& scope) {
        auto environment = std::make_shared<TaskViewEnvironment>();
        // The accessors dereference this pointer unchecked, so an environment built elsewhere must
        // set it too.
        environment->scope = &scope;
        return environment;
    }};

} // namespace

std::shared_ptr<TaskViewEnvironment> taskViewEnvironment(ProviderScope& scope)
{
    return scope.read(environmentProvider);
}

TaskController& TaskViewEnvironment::controller() const
{
    return *scope->read(taskControllerProvider);
}

SelectedTaskIds& TaskViewEnvironment::selection() const
{
    return *scope->read(selectedTaskIdsProvider);
}

TaskKeyboardFocus& TaskViewEnvironment::keyboardFocus() const
{
    return *scope->read(taskKeyboardFocusProvider);
}

// The host is tied to `view`, while controller and selection come from the scope. The account is
// set before the actions are handed out.
TaskActions TaskViewEnvironment::actionsFor(QWidget* view) const
{
    TaskActions actions(std::make_shared<WidgetTaskActionHost>(view), controller(), selection(), webAppBaseUrl);
    actions.setAccount(accountLifetime(*scope));
    return actions;
}

} // namespace korvane

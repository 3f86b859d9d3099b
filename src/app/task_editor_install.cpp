/*
 * Fills in the callbacks of the scope's task view environment, so that task views can open quick
 * add, the event form and the task panel. The callbacks keep a plain pointer to the scope, which
 * must therefore outlive them.
 */
#include "app/task_editor_install.h"

#include "features/projects/presentation/event_form.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QWidget>

namespace korvane {

void installTaskEditor(ProviderScope& scope, std::function<QWidget*()> window)
{
    auto environment = taskViewEnvironment(scope);
    ProviderScope* shared = &scope;
    environment->openQuickAdd = [shared](QWidget* context, const QuickAddPreset& preset) {
        QuickAddInitialValues initial;
        if (preset.dueDate)
            initial.dueDate = quickAddDayStart(*preset.dueDate);
        initial.projectId = preset.projectId;
        initial.projectName = preset.projectName;
        initial.sectionId = preset.sectionId;
        showQuickAddDialog(context, *shared, initial);
    };
    environment->editEvent = [shared](QWidget* context, const QString& projectId, const QString& projectName,
                                      const TaskEntry& task) {
        showEventFormDialog(context, *shared, projectId, projectName, std::nullopt, task);
    };
    // The environment owns this callback, so capturing it by shared pointer would form a cycle
    // that never frees it.
    std::weak_ptr<TaskViewEnvironment> weak = environment;
    environment->openTask = [shared, window, weak](const TaskEntry& task) {
        // Asked for at each opening, since the window may change or be missing; without one,
        // nothing opens.
        QWidget* host = window();
        if (!host)
            return;
        TaskEditorHooks hooks;
        // Read when a task is opened, so values set after the installation are picked up too.
        if (const auto environment = weak.lock()) {
            hooks.navigate = environment->navigate;
            hooks.webAppBaseUrl = environment->webAppBaseUrl;
        }
        showTaskDetailPanel(host, *shared, task, hooks);
    };
}

} // namespace korvane

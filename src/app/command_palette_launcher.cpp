/*
 * Fills a palette host with closures that carry out the palette's commands, and opens the palette
 * with it. Controllers and the selection are read from the scope once, while the host is built;
 * the default project form keeps the scope by reference, so the scope must outlive the host. The
 * screen is watched through a QPointer, and task actions, confirmations and the default form and
 * message do nothing once it is gone. The window's hooks, where set, take the place of that form
 * and message.
 */
#include "app/command_palette_launcher.h"

#include "features/command_palette/presentation/command_palette.h"
#include "features/command_palette/presentation/command_palette_sources.h"
#include "features/command_palette/presentation/palette_pickers.h"
#include "shared/widgets/confirm_dialog.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"

#include <QDebug>

namespace korvane {

namespace {

// The window's undoable task actions, with their messages on the host screen.
PaletteTaskActions makeTaskActions(ProviderScope& scope, QPointer<QWidget> context)
{
    // Read once and shared by the closures below. The actions themselves are asked for at each
    // call, after the check that the screen still exists, because they are bound to that screen.
    const auto environment = taskViewEnvironment(scope);
    PaletteTaskActions actions;
    actions.completeWithUndo = [environment, context](const TaskEntry& task, bool done) {
        if (context)
            environment->actionsFor(context).completeWithUndo(task, done);
    };
    actions.duplicateWithToast = [environment, context](const TaskEntry& task) {
        if (context)
            environment->actionsFor(context).duplicateWithToast(task);
    };
    actions.archiveWithUndo = [environment, context](const TaskEntry& task) {
        if (context)
            environment->actionsFor(context).archiveWithUndo(task);
    };
    actions.deleteWithToast = [environment, context](const TaskEntry& task) {
        if (context)
            environment->actionsFor(context).deleteWithToast(task);
    };
    actions.rescheduleManyWithUndo = [environment, context](const QList<TaskEntry>& tasks, const QDateTime& due,
                                                             const QString& message) {
        if (context)
            environment->actionsFor(context).rescheduleManyWithUndo(tasks, due, message);
    };
    return actions;
}

} // namespace

PaletteHost makePaletteHost(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks)
{
    // Turns null by itself when the widget is destroyed, which is what the checks in the closures
    // rely on.
    QPointer<QWidget> host(context);
    PaletteHost palette;
    palette.context = context;
    palette.navigate = hooks.navigate;
    palette.openQuickAdd = hooks.openQuickAdd;
    // "Создать проект" opens the project form, then the new project.
    palette.openProjectForm = hooks.openProjectForm ? hooks.openProjectForm : [host, &scope, navigate = hooks.navigate] {
        if (host)
            createAndOpenProject(host, scope, navigate ? navigate : [](const QString&) {});
    };
    palette.showMessage = hooks.showMessage ? hooks.showMessage : [host](const QString& message) {
        if (host)
            AppSnack::show(host, message);
    };
    const auto settings = scope.read(settingsControllerProvider);
    palette.setThemeMode = [settings](AppThemeMode mode) { settings->setThemeMode(mode); };
    palette.confirm = [host](const QString& title, const QString& text, const QString& confirmLabel,
                             std::function<void()> onYes) {
        if (!host)
            return;
        ModalRoute* route = showConfirmDialog(host, title, text, confirmLabel, AppButtonVariant::Danger);
        // An empty answer converts to false, so `onYes` runs only after a positive one.
        route->onFinished(host, [onYes](const QVariant& answer) {
            if (answer.toBool())
                onYes();
        });
    };
    palette.pickDate = [host](const std::optional<QDate>& initial, std::function<void(const QDateTime&)> onPicked) {
        pickPaletteDate(host, initial, std::move(onPicked));
    };
    palette.pickDateTime = [host](const QDateTime& initial, std::function<void(const QDateTime&)> onPicked) {
        pickPaletteDateTime(host, initial, std::move(onPicked));
    };
    const auto selection = scope.read(selectedTaskIdsProvider);
    palette.dropFromSelection = [selection](const QStringList& ids) {
        // Equal sizes with every id selected mean the whole selection is being dropped, which one
        // clear() does instead of a removal per id. With a, b and c selected, dropping all three
        // clears; dropping a and b fails the size test, and the loop below leaves c selected. The
        // comparison counts on `ids` holding no repeats.
        if (ids.size() == selection->ids().size() && std::all_of(ids.cbegin(), ids.cend(), [&](const QString& id) {
                return selection->contains(id);
            })) {
            selection->clear();
            return;
        }
        for (const QString& id : ids)
            selection->remove(id);
    };
    const auto tasks = scope.read(taskControllerProvider);
    // Dereferenced at each call, so commands work on the scope's own controller.
    palette.tasks = [tasks]() -> TaskController& { return *tasks; };
    palette.actions = makeTaskActions(scope, host);
    return palette;
}

CommandPalette* showCommandPalette(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks)
{
    if (!context)
        return nullptr;
    // A palette already open is returned as it is: it keeps the host and sources it was opened
    // with, and these `hooks` go unused. Callers must also expect null, which a missing context
    // gives.
    if (CommandPalette* open = CommandPalette::current(context))
        return open;
    return CommandPalette::open(makePaletteHost(scope, context, hooks),
                                std::make_unique<CommandPaletteSources>(scope, hooks.currentUserId));
}

} // namespace korvane

/*
 * Gathers what the palette needs from the application and opens it: showCommandPalette returns the
 * window's open palette, or makes a PaletteHost and the sources for a new one. The host is mostly
 * a set of closures over the task controller, the settings controller, the task selection and the
 * caller's hooks. Task writes go through withUndo, which reports success or failure as a snack on
 * the context widget. The closures that show something hold that widget in a QPointer, because
 * they can run after it is gone.
 */
#include "features/command_palette/presentation/command_palette_launcher.h"

#include "features/command_palette/presentation/command_palette.h"
#include "features/command_palette/presentation/command_palette_sources.h"
#include "features/command_palette/presentation/palette_pickers.h"
#include "features/profile/presentation/confirm_dialog.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"

#include <QDebug>

namespace korvane {

namespace {

// One undoable write: the message offers "Отменить" when it worked, the failure is
// told when it did not.
void withUndo(QPointer<QWidget> context, const std::function<void()>& write, const QString& message,
              std::function<void()> undo)
{
    try {
        write();
    } catch (const UserFacingError& error) {
        if (context)
            AppSnack::show(context, error.message());
        return;
    } catch (const std::exception& error) {
        qWarning() << "palette task action failed:" << error.what();
        if (context)
            AppSnack::show(context, QStringLiteral("Не удалось сохранить изменения"));
        return;
    }
    // The write has been made by now; without a widget, just the message and the offer to undo are
    // dropped.
    if (!context)
        return;
    if (!undo) {
        AppSnack::show(context, message);
        return;
    }
    // The undo runs later, when it is chosen in the snack and this function has long returned, so
    // it is captured by value and catches its own errors.
    AppSnack::undo(context, message, [context, undo] {
        try {
            undo();
        } catch (const std::exception& error) {
            qWarning() << "undo failed:" << error.what();
            if (context)
                AppSnack::show(context, QStringLiteral("Не удалось отменить"));
        }
    });
}

// The write lambdas may capture by reference because withUndo calls them before it returns. The
// undo lambdas outlive the call and hold copies.
PaletteTaskActions makeTaskActions(ProviderScope& scope, QPointer<QWidget> context)
{
    const auto tasks = scope.read(taskControllerProvider);
    const auto selection = scope.read(selectedTaskIdsProvider);
    PaletteTaskActions actions;
    actions.completeWithUndo = [tasks, selection, context](const TaskEntry& task, bool done) {
        // Shared because the undo lambda is built before the write runs, so a plain copy of the
        // list would still be empty in it. The write stores what setCompleted returns, and the
        // undo hands that to reopenCheckItems.
        auto closed = std::make_shared<QStringList>();
        withUndo(
            context,
            [&] {
                *closed = tasks->setCompleted(task.id, done);
                if (done)
                    selection->remove(task.id);
            },
            done ? QStringLiteral("Задача выполнена") : QStringLiteral("Задача возвращена в работу"),
            [tasks, task, done, closed] {
                // The captured task is a copy from before the write, so its dueDate is still the
                // old one.
                tasks->setCompleted(task.id, !done);
                if (!closed->isEmpty())
                    tasks->reopenCheckItems(*closed);
                // A recurring task moved on: its old date comes back.
                if (done && task.recurrenceRule && task.dueDate)
                    tasks->setDueDate(task.id, task.dueDate);
            });
    };
    actions.duplicateWithToast = [tasks, context](const TaskEntry& task) {
        // The empty undo makes withUndo show the plain message without an offer to undo.
        withUndo(context, [&] { tasks->duplicateTask(task.id); }, QStringLiteral("Задача продублирована"), {});
    };
    actions.archiveWithUndo = [tasks, context](const TaskEntry& task) {
        withUndo(context, [&] { tasks->archiveTask(task.id); }, QStringLiteral("Задача в архиве"),
                 [tasks, id = task.id] { tasks->unarchiveTask(id); });
    };
    actions.deleteWithToast = [tasks, selection, context](const TaskEntry& task) {
        withUndo(
            context,
            [&] {
                // The id leaves the selection after deleteTask has returned; if that throws, the
                // selection stays as it was.
                tasks->deleteTask(task.id);
                selection->remove(task.id);
            },
            QStringLiteral("Задача удалена"), [tasks, id = task.id] { tasks->restoreTask(id); });
    };
    actions.rescheduleManyWithUndo = [tasks, context](const QList<TaskEntry>& list, const QDateTime& due,
                                                       const QString& message) {
        QStringList ids;
        for (const TaskEntry& task : list)
            ids.append(task.id);
        // The write gives the tasks one common date, while the undo walks the copied list and
        // writes back the date each one had: tasks due on Monday and Friday, both moved to Sunday,
        // return to Monday and Friday.
        withUndo(context, [&] { tasks->rescheduleTasks(ids, due); }, message, [tasks, list] {
            for (const TaskEntry& task : list)
                tasks->setDueDate(task.id, task.dueDate);
        });
    };
    return actions;
}

} // namespace

PaletteHost makePaletteHost(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks)
{
    QPointer<QWidget> host(context);
    PaletteHost palette;
    palette.context = context;
    palette.navigate = hooks.navigate;
    palette.openQuickAdd = hooks.openQuickAdd;
    palette.openProjectForm = hooks.openProjectForm;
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
        // onYes runs just for an answer that converts to true; an empty QVariant converts to false
        // and counts as a no.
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
    // When the ids cover the whole selection, it is cleared in one call. With a, b and c selected,
    // the ids a, b, c clear it, while a, b differ in count and are removed one by one. Comparing
    // counts relies on ids without repeats.
    palette.dropFromSelection = [selection](const QStringList& ids) {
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
    palette.tasks = [tasks]() -> TaskController& { return *tasks; };
    palette.actions = makeTaskActions(scope, host);
    return palette;
}

// Returns null for a null context. An open palette is looked for before the host and the sources
// are made, because constructing the sources already starts their watches.
CommandPalette* showCommandPalette(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks)
{
    if (!context)
        return nullptr;
    if (CommandPalette* open = CommandPalette::current(context))
        return open;
    return CommandPalette::open(makePaletteHost(scope, context, hooks),
                                std::make_unique<CommandPaletteSources>(scope, hooks.currentUserId));
}

} // namespace korvane

#include "features/tasks/presentation/task_editor_actions.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/domain/task_card_chips.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace korvane::task_editor_actions {

namespace {

bool run(QWidget* host, const char* what, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        qWarning() << what << "failed:" << error.what();
        if (host)
            AppSnack::show(host, QStringLiteral("Не удалось сохранить изменения"));
    }
    return false;
}

} // namespace

void completeWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    auto controller = scope.read(taskControllerProvider);
    // Read after the editor saved: completing a recurring task moves it to its next
    // day, and undo must put back the day it had, not reopen it.
    const std::optional<TaskEntry> before = scope.read(taskRepositoryProvider)->findTask(taskId);
    const bool recurring = before && isRecurringTask(*before) && before->dueDate;
    QStringList subtasks;
    if (!run(host, "completing", [&] { subtasks = controller->setCompleted(taskId, true); }))
        return;
    QPointer<QWidget> window(host ? host->window() : nullptr);
    if (recurring) {
        const std::optional<QDateTime> oldDue = before->dueDate;
        AppSnack::undo(host, QStringLiteral("Задача выполнена"), [controller, taskId, oldDue, subtasks, window] {
            run(window, "restoring the day", [&] {
                controller->setDueDate(taskId, oldDue);
                controller->reopenCheckItems(subtasks);
            });
        });
        return;
    }
    AppSnack::undo(host, QStringLiteral("Задача выполнена"), [controller, taskId, subtasks, window] {
        run(window, "reopening", [&] {
            controller->setCompleted(taskId, false);
            controller->reopenCheckItems(subtasks);
        });
    });
}

void reopen(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    run(host, "reopening", [&] { scope.read(taskControllerProvider)->setCompleted(taskId, false); });
}

QString duplicate(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    QString copy;
    try {
        copy = scope.read(taskControllerProvider)->duplicateTask(taskId);
    } catch (const std::exception& error) {
        qDebug() << "duplicating failed:" << error.what();
        AppSnack::show(host, QStringLiteral("Не удалось дублировать задачу"));
        return {};
    }
    if (!copy.isEmpty())
        AppSnack::show(host, QStringLiteral("Задача дублирована"));
    return copy;
}

void copyLink(QWidget* host, const QString& webAppBaseUrl, const QString& taskId)
{
    QString base = webAppBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QGuiApplication::clipboard()->setText(base + QStringLiteral("/t/") + taskId);
    AppSnack::show(host, QStringLiteral("Ссылка скопирована"));
}

void archiveWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    auto controller = scope.read(taskControllerProvider);
    if (!run(host, "archiving", [&] { controller->archiveTask(taskId); }))
        return;
    QPointer<QWidget> window(host ? host->window() : nullptr);
    AppSnack::undo(host, QStringLiteral("Задача в архиве"), [controller, taskId, window] {
        run(window, "unarchiving", [&] { controller->unarchiveTask(taskId); });
    });
}

void deleteWithUndo(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    auto controller = scope.read(taskControllerProvider);
    if (!run(host, "deleting", [&] { controller->deleteTask(taskId); }))
        return;
    QPointer<QWidget> window(host ? host->window() : nullptr);
    AppSnack::undo(host, QStringLiteral("Задача удалена"), [controller, taskId, window] {
        run(window, "restoring", [&] { controller->restoreTask(taskId); });
    });
}

} // namespace korvane::task_editor_actions

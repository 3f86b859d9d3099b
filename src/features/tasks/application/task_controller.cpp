/*
 * Puts task writes through a fixed order: the repository first, then the after-write hook, then,
 * where the method touches alerts, a re-plan or a cancel. The scheduler plans from the stored row,
 * so it has to run after the write. A repository call that throws ends the method there, with no
 * hook and no alert change, and the error reaches the caller. Failures of the hook and of the
 * alerts are swallowed, since the write already stands.
 */
#include "features/tasks/application/task_controller.h"

#include "shared/backend/current_user.h"
#include "features/notifications/application/notification_service.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_repository.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

// Empty when signed out and also when the lookup fails; value_or() flattens the optional that
// tryBestEffortSync() wraps around the optional id.
std::optional<QString> signedInUserId()
{
    return tryBestEffortSync([] { return currentUserId(); }).value_or(std::nullopt);
}

} // namespace

// The scheduler keeps plain references to the repository and settings, which the shared pointers
// held here keep alive. Members are initialised in declaration order, so m_alerts must be declared
// after those two and m_notifications.
TaskController::TaskController(std::shared_ptr<TaskRepository> repository, std::function<void()> afterWrite,
                               std::shared_ptr<SettingsRepository> settings, NotificationService& notifications)
    : m_repository(std::move(repository))
    , m_afterWrite(std::move(afterWrite))
    , m_settings(std::move(settings))
    , m_notifications(notifications)
    , m_alerts(std::make_unique<TaskAlertScheduler>(*m_repository, *m_settings, m_notifications))
{
}

TaskController::~TaskController() = default;

void TaskController::addTask(const TaskDraft& draft)
{
    const QString id = m_repository->addTask(draft, signedInUserId());
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

void TaskController::updateTask(const QString& id, const QString& title, TaskPriority priority, const TaskFieldEdits& edits)
{
    m_repository->updateTask(id, title, priority, edits);
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

bool TaskController::editTask(const QString& id, const TaskFieldEdits& edits)
{
    if (!m_repository->editTask(id, edits))
        return false;
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
    return true;
}

QStringList TaskController::setCompleted(const QString& id, bool done)
{
    const QStringList completedItems = m_repository->setCompleted(done, id);
    runAfterWriteHook();
    // The re-plan reads the stored row, so completing a task cancels its alerts and reopening it
    // can plan them again.
    m_alerts->rescheduleTask(id);
    return completedItems;
}

void TaskController::setDueDate(const QString& id, const std::optional<QDateTime>& due)
{
    m_repository->setDueDate(due, id);
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

void TaskController::rescheduleTasks(const QStringList& ids, const std::optional<QDateTime>& due)
{
    m_repository->setDueDateMany(due, ids);
    runAfterWriteHook();
    // The whole list shares one settings read, and the hook has run once, not once per task.
    m_alerts->rescheduleTasks(ids);
}

void TaskController::setReminderAt(const QString& id, const std::optional<QDateTime>& reminderAt)
{
    m_repository->setReminderAt(reminderAt, id);
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

void TaskController::setDeadline(const QString& id, const std::optional<QDateTime>& deadline)
{
    m_repository->setDeadline(deadline, id);
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

// No re-planning: alert times come from the deadline, due date, reminder and lead setting, and
// priority is no part of an alert.
void TaskController::setPriority(const QString& id, TaskPriority priority)
{
    m_repository->setPriority(priority, id);
    runAfterWriteHook();
}

void TaskController::setProject(const QString& id, const std::optional<QString>& projectId)
{
    m_repository->setProject(projectId, id);
    runAfterWriteHook();
}

void TaskController::setSection(const QString& id, const std::optional<QString>& sectionId)
{
    m_repository->setSection(sectionId, id);
    runAfterWriteHook();
}

void TaskController::setAssignee(const QString& id, const std::optional<QString>& assigneeUserId)
{
    m_repository->setAssignee(assigneeUserId, id);
    runAfterWriteHook();
}

void TaskController::setTaskLabels(const QString& id, const QStringList& names)
{
    m_repository->setTaskLabels(names, id);
    runAfterWriteHook();
}

void TaskController::archiveTask(const QString& id)
{
    m_repository->archiveTask(id);
    runAfterWriteHook();
    cancelAlerts(id);
}

void TaskController::unarchiveTask(const QString& id)
{
    m_repository->unarchiveTask(id);
    runAfterWriteHook();
    // A task completed before it was archived stays without alerts, as the scheduler plans only
    // open rows.
    m_alerts->rescheduleTask(id);
}

void TaskController::deleteTask(const QString& id)
{
    m_repository->deleteTask(id);
    runAfterWriteHook();
    cancelAlerts(id);
}

void TaskController::restoreTask(const QString& id)
{
    m_repository->restoreTask(id);
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
}

void TaskController::deleteTasksBulk(const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    m_repository->deleteTasksBulk(ids);
    runAfterWriteHook();
    for (const QString& id : ids)
        cancelAlerts(id);
}

int TaskController::deleteArchivedTasks(const QStringList& ids)
{
    // Only the ids the repository reports as deleted go on: five asked and three deleted gives one
    // hook run, three cancels and a result of 3.
    const QStringList deleted = m_repository->deleteArchivedTasks(ids);
    if (deleted.isEmpty())
        return 0;
    runAfterWriteHook();
    for (const QString& id : deleted)
        cancelAlerts(id);
    return int(deleted.size());
}

QString TaskController::duplicateTask(const QString& id)
{
    const QString copyId = m_repository->duplicateTask(id);
    runAfterWriteHook();
    // An empty id means there is no copy to plan.
    if (!copyId.isEmpty())
        m_alerts->rescheduleTask(copyId);
    return copyId;
}

void TaskController::reopenCheckItems(const QStringList& checkItemIds)
{
    if (checkItemIds.isEmpty())
        return;
    m_repository->reopenCheckItems(checkItemIds);
    runAfterWriteHook();
}

QString TaskController::createLabel(const QString& name)
{
    return m_repository->createLabel(name);
}

QuickEditResult TaskController::applyQuickEditToTask(const QString& id, const QString& text)
{
    QuickEditResult result = m_repository->applyQuickEditToTask(text, id, signedInUserId());
    runAfterWriteHook();
    m_alerts->rescheduleTask(id);
    return result;
}

QFuture<void> TaskController::syncNotifications()
{
    return m_alerts->rescheduleAll();
}

void TaskController::rescheduleNotificationsFor(const QStringList& ids)
{
    m_alerts->rescheduleTasks(ids);
}

void TaskController::runAfterWriteHook()
{
    // An error let out here would make a stored write look failed to the caller and skip the alert
    // step after it.
    tryBestEffortSync([&] { m_afterWrite(); });
}

void TaskController::cancelAlerts(const QString& id)
{
    // Caught per id, so in the bulk deletes one failed cancel does not keep the remaining ids from
    // being cancelled.
    tryBestEffortSync([&] { m_notifications.cancelTaskReminder(id); });
}

} // namespace korvane

#include "features/tasks/application/task_alert_scheduler.h"

#include "database/packed_ids.h"
#include "shared/backend/current_user.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/domain/compose_alert_body.h"
#include "features/notifications/domain/task_alert_plan.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_repository.h"
#include "shared/util/best_effort.h"

#include <QPromise>
#include <QTimer>

namespace korvane {

namespace {

std::optional<std::chrono::minutes> leadOf(const AppSettings& settings)
{
    if (settings.deadlineLeadMinutes > 0)
        return std::chrono::minutes(settings.deadlineLeadMinutes);
    return std::nullopt;
}

} // namespace

// One pass over a list of tasks, a batch per event-loop step. It keeps their ids
// only, packed: a pass over every open task lasts minutes, and each batch reads its
// few rows as they stand when its turn comes.
struct TaskAlertScheduler::Walk
{
    PackedIds ids;
    qsizetype next = 0;
    std::function<void(const QStringList& batch)> visit;
    std::function<void()> done;
    // Ends the whole job when a batch fails.
    std::function<void()> stop;
};

TaskAlertScheduler::TaskAlertScheduler(TaskRepository& tasks, SettingsRepository& settings,
                                       NotificationService& notifications, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_settings(settings)
    , m_notifications(notifications)
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

void TaskAlertScheduler::rescheduleTask(const QString& id)
{
    rescheduleTasks({id});
}

void TaskAlertScheduler::rescheduleTasks(const QStringList& ids)
{
    // One settings read for the whole list, and one read of the tasks for each few
    // hundred of them: the first pass after a start brings tens of thousands of ids,
    // whose whole rows at once would be the largest block the app ever holds, left as
    // a hole in its heap once planned. Each task is planned on its own, so one failure
    // leaves the others planned; a failed read ends the job.
    const std::optional<AppSettings> settings = readSettings();
    for (qsizetype from = 0; from < ids.size(); from += kRowsReadTogether) {
        const QStringList batch = ids.mid(from, kRowsReadTogether);
        const std::optional<QList<TaskEntry>> found = tryBestEffortSync([&] { return m_tasks.findTasks(batch); });
        if (!found)
            return;
        const QHash<QString, const TaskEntry*> byId = byIdOf(*found);
        for (const QString& id : batch)
            tryBestEffortSync([&] { planStored(id, byId.value(id), settings); });
    }
}

QHash<QString, const TaskEntry*> TaskAlertScheduler::byIdOf(const QList<TaskEntry>& tasks)
{
    QHash<QString, const TaskEntry*> byId;
    byId.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        byId.insert(task.id, &task);
    return byId;
}

void TaskAlertScheduler::planStored(const QString& id, const TaskEntry* task, const std::optional<AppSettings>& settings)
{
    // An archived task alerts no more than a completed one (the whole reschedule
    // cancels both kinds).
    if (task && !task->isCompleted && !task->isArchived)
        scheduleTask(*task, settings);
    else
        m_notifications.cancelTaskReminder(id);
}

void TaskAlertScheduler::planBatch(const QStringList& ids, const std::optional<AppSettings>& settings)
{
    // Unlike rescheduleTasks(), a failure ends the batch (and the whole job).
    const QList<TaskEntry> found = m_tasks.findTasks(ids);
    const QHash<QString, const TaskEntry*> byId = byIdOf(found);
    for (const QString& id : ids)
        planStored(id, byId.value(id), settings);
}

QFuture<void> TaskAlertScheduler::rescheduleAll()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> finished = promise->future();
    const auto finish = [promise] { promise->finish(); };

    const std::optional<AppSettings> settings = readSettings();
    if (settings && !settings->notificationsEnabled) {
        tryBestEffortSync([&] { m_notifications.cancelAllTaskReminders(); });
        finish();
        return finished;
    }
    std::optional<PackedIds> open = tryBestEffortSync([&] { return m_tasks.openTaskIdsOnce(); });
    if (!open) {
        finish();
        return finished;
    }

    auto cancelInactive = [this, finish] {
        std::optional<PackedIds> inactive = tryBestEffortSync([&] { return m_tasks.notifiableInactiveTaskIdsOnce(); });
        if (!inactive) {
            finish();
            return;
        }
        continueWalk(std::make_shared<Walk>(Walk{std::move(*inactive), 0, [this](const QStringList& batch) {
                                                     for (const QString& id : batch)
                                                         m_notifications.cancelTaskReminder(id);
                                                 },
                                                 finish, finish}));
    };
    continueWalk(std::make_shared<Walk>(
        Walk{std::move(*open), 0, [this, settings](const QStringList& batch) { planBatch(batch, settings); }, cancelInactive, finish}));
    return finished;
}

void TaskAlertScheduler::continueWalk(const std::shared_ptr<Walk>& walk)
{
    if (walk->next >= walk->ids.size()) {
        walk->done();
        return;
    }
    const QStringList batch = walk->ids.mid(walk->next, kBatchSize);
    // A failure ends the job; what was already done stays.
    const bool ok = tryBestEffortSync([&] {
                        walk->visit(batch);
                        return true;
                    }).value_or(false);
    if (!ok) {
        walk->stop();
        return;
    }
    walk->next += batch.size();
    // The pause lets the event loop breathe between batches; it also follows the last one.
    QTimer::singleShot(kBatchPause, this, [this, walk] { continueWalk(walk); });
}

void TaskAlertScheduler::scheduleTask(const TaskEntry& task, const std::optional<AppSettings>& settings)
{
    const bool enabled = settings ? settings->notificationsEnabled : notificationsEnabled();
    if (!enabled) {
        m_notifications.cancelTaskReminder(task.id);
        return;
    }
    const bool hideOthers = settings ? settings->hideOthersTasks : hideOthersTasks();
    if (hideOthers && assignedToOther(task)) {
        m_notifications.cancelTaskReminder(task.id);
        return;
    }
    const std::optional<std::chrono::minutes> lead = settings ? leadOf(*settings) : deadlineLead();
    const TaskAlertPlan plan = planTaskAlerts(task.deadline, lead, task.dueDate, task.reminderAt);
    const QDateTime now = m_now();
    const QDateTime horizon = now.addDays(kHorizonDays);
    // A kind without a time inside the horizon is cancelled: a reminder removed or
    // moved past the horizon while the app was closed must not fire.
    for (const auto& [kind, when] : plan) {
        const std::optional<QDateTime> effective = when && *when <= horizon ? when : std::nullopt;
        m_notifications.scheduleTaskReminder(composeAlertBody(kind, task.deadline, task.dueDate, now.date()), kind,
                                             task.id, task.title, effective);
    }
}

std::optional<AppSettings> TaskAlertScheduler::readSettings() const
{
    return tryBestEffortSync([&] { return m_settings.readSettings(); });
}

bool TaskAlertScheduler::notificationsEnabled() const
{
    const std::optional<AppSettings> settings = readSettings();
    return !settings || settings->notificationsEnabled;
}

bool TaskAlertScheduler::hideOthersTasks() const
{
    const std::optional<AppSettings> settings = readSettings();
    return settings && settings->hideOthersTasks;
}

std::optional<std::chrono::minutes> TaskAlertScheduler::deadlineLead() const
{
    const std::optional<AppSettings> settings = readSettings();
    return settings ? leadOf(*settings) : std::nullopt;
}

bool TaskAlertScheduler::assignedToOther(const TaskEntry& task) const
{
    if (!task.assigneeUserId)
        return false;
    const std::optional<QString> me = tryBestEffortSync([] { return currentUserId(); }).value_or(std::nullopt);
    return !me || *task.assigneeUserId != *me;
}

} // namespace korvane

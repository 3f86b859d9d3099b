#pragma once

#include "database/tables/tasks_table.h"
#include "features/settings/domain/app_settings.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class NotificationService;
class SettingsRepository;
class TaskRepository;

// Keeps the operating-system alerts of tasks in step with the stored tasks and the
// notification settings. Only alerts within the next seven days are handed over;
// later ones are picked up by a later reschedule. None of its jobs ever fails.
class TaskAlertScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBatchSize = 4;
    static constexpr std::chrono::milliseconds kBatchPause{32};
    static constexpr int kHorizonDays = 7;
    // The most stored rows rescheduleTasks() holds at once.
    static constexpr int kRowsReadTogether = 256;

    using Clock = std::function<QDateTime()>;

    TaskAlertScheduler(TaskRepository& tasks, SettingsRepository& settings, NotificationService& notifications,
                       QObject* parent = nullptr);

    void setClock(Clock now) { m_now = std::move(now); }

    // Re-plans one task from its stored row: planned when open, cancelled when it is
    // completed, archived or gone.
    void rescheduleTask(const QString& id);
    void rescheduleTasks(const QStringList& ids);
    // Every task: the open ones planned, the finished ones that still carry a time
    // cancelled, a few at a time with a short pause between batches, each batch from
    // its rows as stored when it runs. The future finishes when the whole job has.
    QFuture<void> rescheduleAll();

    // Plans and schedules one task's four alerts. Without `settings` they are read.
    void scheduleTask(const TaskEntry& task, const std::optional<AppSettings>& settings = std::nullopt);

    // Settings read best effort: unreadable settings mean alerts on, hide-others
    // off and no deadline lead.
    bool notificationsEnabled() const;
    bool hideOthersTasks() const;
    std::optional<std::chrono::minutes> deadlineLead() const;
    // Assigned to someone other than the signed-in user (anyone, when signed out).
    bool assignedToOther(const TaskEntry& task) const;

private:
    struct Walk;
    static QHash<QString, const TaskEntry*> byIdOf(const QList<TaskEntry>& tasks);
    // Planned when `task` (the stored row of `id`, null when gone) is open, else cancelled.
    void planStored(const QString& id, const TaskEntry* task, const std::optional<AppSettings>& settings);
    // The tasks of `ids` as stored now; throws on the first failure.
    void planBatch(const QStringList& ids, const std::optional<AppSettings>& settings);
    std::optional<AppSettings> readSettings() const;
    void continueWalk(const std::shared_ptr<Walk>& walk);

    TaskRepository& m_tasks;
    SettingsRepository& m_settings;
    NotificationService& m_notifications;
    Clock m_now;
};

} // namespace korvane

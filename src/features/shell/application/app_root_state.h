#pragma once

#include "features/settings/domain/app_settings.h"
#include "features/shell/application/root_clock.h"
#include "features/shell/application/task_schedule_signature.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class SyncConnection;
struct TaskEntry;

enum class AppLifecycleState
{
    Resumed,
    Inactive,
    Paused,
    Hidden,
    Detached,
};

// The side jobs the root state starts. Each runs best effort: a failure is logged
// and the state goes on. Any member may be empty.
struct AppRootJobs
{
    std::function<void()> startSessionGuard;
    std::function<void()> restoreSessionIfNeeded;
    std::function<void()> drainWidgetActions;
    std::function<void()> publishWidgetSnapshotNow;
    std::function<void()> queueWidgetSnapshotPublish;
    std::function<void()> ensureNotificationPermissions;
    std::function<void()> rescheduleAllNotifications;
    std::function<void()> migrateHabitsThenSyncReminders;
    std::function<void()> migrateLegacyFilters;
    std::function<void()> cleanupCompletedUpdate;
    std::function<void()> runAutoArchive;
    std::function<void()> refreshCalendarDay;
    std::function<void(const QString&)> cancelTaskReminder;
    std::function<void(const QStringList&)> rescheduleTaskNotificationsFor;
    std::function<void(int overdue, const QStringList& titles, int today)> setDigestSnapshot;
    std::function<void(bool enabled, int hour, int minute)> scheduleDailyDigest;
    std::function<void(const QString& userId)> seedOnboarding;
};

// The running application's own rhythm: sync connection by signed-in user and pause
// setting, onboarding once per signed-in period, reminders kept in step with the
// task list, the digest, and the timers of snapshots and the date check. The
// window feeds it the provider values; it owns no widget.
class AppRootState
{
public:
    static constexpr int kSnapshotRefreshMs = 180 * 1000;
    static constexpr int kInitialNotificationSyncMs = 5 * 1000;
    static constexpr int kDayRolloverCheckMs = 21600 * 1000;
    static constexpr int kReminderDebounceMs = 1200;
    static constexpr int kDigestTitleCount = 3;

    // `sync` may be null: the window runs without sync.
    AppRootState(RootClock& clock, SyncConnection* sync, AppRootJobs jobs);
    ~AppRootState();

    void setCurrentUser(const std::optional<QString>& userId);
    void afterFirstFrame();
    void setLifecycleState(AppLifecycleState state);

    void onTodayTasks(const QList<TaskEntry>& tasks);
    void onOverdueTasks(const QList<TaskEntry>& tasks);
    void onSettings(const AppSettings& settings);
    void onProjectsChanged();
    // The reminder schedule of every open task, by task id.
    void onTaskSchedules(const QHash<QString, TaskSchedule>& schedules);
    void onSyncStatus();

    bool isSyncConnected() const { return m_syncConnected; }
    bool isOnboardingSeedRequested() const { return m_onboardingSeedRequested; }

private:
    void syncFor(const std::optional<QString>& userId);
    void maybeSeedOnboarding(const QString& userId);
    void applySyncPause(bool paused);
    void syncNotifications();
    void startWidgetRefreshTimer();
    void drainThenPublish();
    void pushDigestSnapshot();
    // Cancels the reminders of tasks that left the open tasks and queues a resync of
    // those whose schedule changed.
    void followTaskSchedules(const QHash<QString, TaskSchedule>& schedules);
    void takeBaseline(const QHash<QString, TaskSchedule>& schedules);
    void queueResync();
    void onResyncDebounce();
    void run(const std::function<void()>& job);

    RootClock& m_clock;
    SyncConnection* m_sync;
    AppRootJobs m_jobs;

    bool m_syncConnected = false;
    bool m_onboardingSeedRequested = false;
    std::optional<QString> m_userId;
    std::optional<AppSettings> m_settings;
    bool m_lastSyncPaused = false;
    std::unique_ptr<RootTimer> m_snapshotRefreshTimer;
    std::unique_ptr<RootTimer> m_dayRolloverTimer;
    std::unique_ptr<RootTimer> m_initialNotificationSyncTimer;
    std::unique_ptr<RootTimer> m_resyncDebounce;
    QDate m_lastSeenDay;
    bool m_wasBackgrounded = false;
    std::optional<QHash<QString, TaskSchedule>> m_taskSchedules;
    QSet<QString> m_pendingResyncTaskIds;
    // What the digest reads of a list: how many tasks it holds and its first titles.
    // Not the list itself: a copy kept here would hold on to a list its owner has
    // since replaced by an equal one (thousands of overdue tasks).
    struct ListDigest
    {
        int count = 0;
        QStringList titles; // the first non-blank ones, kDigestTitleCount at most
    };
    static ListDigest digestOf(const QList<TaskEntry>& tasks);
    std::optional<ListDigest> m_todayDigest;
    std::optional<ListDigest> m_overdueDigest;
    // Cleared on destruction so a callback of a late connect finds nothing to reset.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvane

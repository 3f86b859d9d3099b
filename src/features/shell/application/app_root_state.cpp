/*
 * Decides when the app's background jobs run: the sync connection, widget snapshots, the daily
 * digest, reminders and startup chores. Events such as a new user, a settings record, a lifecycle
 * change or a fresh task list arrive as method calls, and the state kept between them limits much
 * of the work to real changes. Jobs are optional callbacks started through run, while timers and
 * the current date come from the clock passed in. The periodic timers do not exist until
 * afterFirstFrame or a resume creates them.
 */
#include "features/shell/application/app_root_state.h"

#include "database/tables/tasks_table.h"
#include "features/shell/application/sync_connection.h"
#include "features/shell/application/task_schedule_signature.h"
#include "shared/util/best_effort.h"

#include <QDebug>

namespace korvane {

AppRootState::AppRootState(RootClock& clock, SyncConnection* sync, AppRootJobs jobs)
    : m_clock(clock)
    , m_sync(sync)
    , m_jobs(std::move(jobs))
    , m_lastSeenDay(clock.today())
{
}

AppRootState::~AppRootState()
{
    *m_alive = false;
}

// Skips an unset job. A job that needs arguments is wrapped in a lambda, which is never empty, so
// such callers must check the job themselves first.
void AppRootState::run(const std::function<void()>& job)
{
    if (job)
        tryBestEffortSync(job);
}

void AppRootState::setCurrentUser(const std::optional<QString>& userId)
{
    m_userId = userId;
    syncFor(userId);
}

void AppRootState::syncFor(const std::optional<QString>& userId)
{
    if (!m_sync)
        return;
    if (!userId) {
        // Signing out clears the flag, so the next sign-in asks for the onboarding seed again.
        m_onboardingSeedRequested = false;
        if (m_syncConnected) {
            m_syncConnected = false;
            run([this] { m_sync->disconnect(); });
        }
        return;
    }
    // Comes before the pause check, so paused syncing does not hold back the onboarding seed.
    maybeSeedOnboarding(*userId);
    if (m_syncConnected)
        return;
    // Until the first settings record arrives, sync counts as not paused.
    const bool paused = m_settings ? m_settings->syncPaused : false;
    if (paused)
        return;
    // Set before connecting: the error callback clears the flag, and setting it afterwards would
    // overwrite a failure reported during the call. Once cleared, the next syncFor call tries
    // again.
    m_syncConnected = true;
    // The connect error may arrive after this object is gone, so the callback checks this token
    // before it touches a member. The destructor sets the value to false.
    std::weak_ptr<bool> alive = m_alive;
    run([this, alive] {
        m_sync->connect([this, alive](const QString& error) {
            qDebug().noquote() << "PowerSync connect failed: " + error;
            if (const auto stillAlive = alive.lock(); stillAlive && *stillAlive)
                m_syncConnected = false;
        });
    });
}

void AppRootState::maybeSeedOnboarding(const QString& userId)
{
    if (m_onboardingSeedRequested)
        return;
    m_onboardingSeedRequested = true;
    if (m_jobs.seedOnboarding)
        run([this, userId] { m_jobs.seedOnboarding(userId); });
}

void AppRootState::applySyncPause(bool paused)
{
    if (!m_sync)
        return;
    if (!paused) {
        // Resuming goes through syncFor, so nothing connects without a signed-in user.
        syncFor(m_userId);
    } else if (m_syncConnected) {
        m_syncConnected = false;
        run([this] { m_sync->disconnect(); });
    }
}

void AppRootState::afterFirstFrame()
{
    run(m_jobs.startSessionGuard);
    drainThenPublish();
    startWidgetRefreshTimer();
    run(m_jobs.ensureNotificationPermissions);
    m_initialNotificationSyncTimer = m_clock.createTimer();
    m_initialNotificationSyncTimer->start(kInitialNotificationSyncMs, false, [this] { syncNotifications(); });
    m_dayRolloverTimer = m_clock.createTimer();
    m_dayRolloverTimer->start(kDayRolloverCheckMs, true, [this] {
        const QDate today = m_clock.today();
        // Any change of date counts, forwards or backwards, and the new day is stored first, so
        // one rollover leads to one sync.
        if (today != m_lastSeenDay) {
            m_lastSeenDay = today;
            syncNotifications();
        }
    });
    run(m_jobs.cleanupCompletedUpdate);
    run(m_jobs.runAutoArchive);
}

void AppRootState::syncNotifications()
{
    run(m_jobs.rescheduleAllNotifications);
    run(m_jobs.migrateHabitsThenSyncReminders);
    run(m_jobs.migrateLegacyFilters);
}

void AppRootState::startWidgetRefreshTimer()
{
    // Called at the first frame and on each resume. The old timer is stopped before it is
    // replaced, so two never run side by side and the interval starts afresh.
    if (m_snapshotRefreshTimer)
        m_snapshotRefreshTimer->stop();
    m_snapshotRefreshTimer = m_clock.createTimer();
    m_snapshotRefreshTimer->start(kSnapshotRefreshMs, true, [this] {
        run(m_jobs.refreshCalendarDay);
        run(m_jobs.queueWidgetSnapshotPublish);
    });
}

void AppRootState::drainThenPublish()
{
    // Pending widget actions go first, so that the snapshot published next can include their
    // effect.
    run(m_jobs.drainWidgetActions);
    run(m_jobs.publishWidgetSnapshotNow);
}

void AppRootState::setLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::Paused:
    case AppLifecycleState::Hidden:
        m_wasBackgrounded = true;
        m_snapshotRefreshTimer.reset();
        run(m_jobs.refreshCalendarDay);
        run(m_jobs.publishWidgetSnapshotNow);
        break;
    case AppLifecycleState::Resumed: {
        // Read before it is cleared. A resume that follows only Inactive finds false and skips the
        // drain and the auto-archive, but still restores the session, refreshes the day and
        // restarts the timer.
        const bool wasBackgrounded = m_wasBackgrounded;
        m_wasBackgrounded = false;
        run(m_jobs.restoreSessionIfNeeded);
        run(m_jobs.refreshCalendarDay);
        startWidgetRefreshTimer();
        if (wasBackgrounded) {
            drainThenPublish();
            run(m_jobs.runAutoArchive);
        }
        break;
    }
    case AppLifecycleState::Inactive:
    case AppLifecycleState::Detached:
        break;
    }
}

void AppRootState::onTodayTasks(const QList<TaskEntry>& tasks)
{
    m_todayDigest = digestOf(tasks);
    run(m_jobs.queueWidgetSnapshotPublish);
    pushDigestSnapshot();
}

void AppRootState::onOverdueTasks(const QList<TaskEntry>& tasks)
{
    m_overdueDigest = digestOf(tasks);
    run(m_jobs.queueWidgetSnapshotPublish);
    pushDigestSnapshot();
}

// The count covers the whole list, while titles skip blank ones and stop at the limit. Three
// tasks, one with a blank title, give a count of 3 and at most two titles.
AppRootState::ListDigest AppRootState::digestOf(const QList<TaskEntry>& tasks)
{
    ListDigest digest{static_cast<int>(tasks.size()), {}};
    for (const TaskEntry& task : tasks) {
        if (digest.titles.size() == kDigestTitleCount)
            break;
        if (!task.title.trimmed().isEmpty())
            digest.titles.append(task.title);
    }
    return digest;
}

void AppRootState::pushDigestSnapshot()
{
    // Waits until both lists have arrived once, so a half-known digest is never sent. An empty
    // list counts as arrived, with a count of 0.
    if (!m_todayDigest || !m_overdueDigest || !m_jobs.setDigestSnapshot)
        return;
    // The overdue tasks' titles first.
    const QStringList titles = (m_overdueDigest->titles + m_todayDigest->titles).mid(0, kDigestTitleCount);
    const int overdue = m_overdueDigest->count;
    const int today = m_todayDigest->count;
    run([this, overdue, titles, today] { m_jobs.setDigestSnapshot(overdue, titles, today); });
}

void AppRootState::onSettings(const AppSettings& settings)
{
    // Stored before the pause is applied, because syncFor reads the pause flag from m_settings;
    // with the old record still there, resuming would see sync as paused and not connect.
    m_settings = settings;
    if (m_jobs.scheduleDailyDigest) {
        // Minutes of the day split into hour and minute, rounding down. Whether
        // notifications are on at all is the host's to check when it shows the summary.
        const int minutes = settings.dailyDigestMinutes;
        // For 545 this gives minute 5 and hour 540 / 60 = 9. Adding 60 and taking the remainder
        // again keeps the minute within 0 to 59 even for a negative value; the hour is not limited
        // in the same way.
        const int minute = ((minutes % 60) + 60) % 60;
        const int hour = (minutes - minute) / 60;
        const bool on = settings.dailyDigestEnabled;
        run([this, on, hour, minute] { m_jobs.scheduleDailyDigest(on, hour, minute); });
    }
    // The digest above is scheduled anew with every record, but the connection is touched only
    // when the pause flag differs from the last one seen.
    if (settings.syncPaused != m_lastSyncPaused) {
        m_lastSyncPaused = settings.syncPaused;
        applySyncPause(settings.syncPaused);
    }
}

void AppRootState::onProjectsChanged()
{
    run(m_jobs.queueWidgetSnapshotPublish);
}

void AppRootState::onTaskSchedules(const QHash<QString, TaskSchedule>& schedules)
{
    run(m_jobs.queueWidgetSnapshotPublish);
    followTaskSchedules(schedules);
}

void AppRootState::onSyncStatus()
{
    run(m_jobs.refreshCalendarDay);
}

// Compares the new schedules with the last known ones. If A at 9:00 and B were known and now A at
// 9:30 and C arrive, A and C are queued for planning and B's reminder is cancelled. The first call
// has nothing to compare with and only sets the baseline.
void AppRootState::followTaskSchedules(const QHash<QString, TaskSchedule>& schedules)
{
    if (!m_taskSchedules) {
        takeBaseline(schedules);
        return;
    }
    // The fields are compared as they are, with no text made per task.
    const QHash<QString, TaskSchedule>& known = *m_taskSchedules;
    // The reference above points into m_taskSchedules, so both loops have to finish before the new
    // schedules are assigned.
    bool anyChanged = false;
    for (auto it = schedules.cbegin(); it != schedules.cend(); ++it) {
        const auto before = known.constFind(it.key());
        if (before != known.cend() && *before == it.value())
            continue;
        m_pendingResyncTaskIds.insert(it.key());
        anyChanged = true;
    }
    // Tasks that left the open tasks, or lost all their times: their reminders go.
    if (m_jobs.cancelTaskReminder) {
        for (auto it = known.cbegin(); it != known.cend(); ++it) {
            if (!schedules.contains(it.key()))
                run([this, id = it.key()] { m_jobs.cancelTaskReminder(id); });
        }
    }
    // Shared with the live value, not copied.
    m_taskSchedules = schedules;
    if (anyChanged)
        queueResync();
}

void AppRootState::takeBaseline(const QHash<QString, TaskSchedule>& schedules)
{
    // A task written before these first schedules arrived (by the overlay, or synced
    // in while the window started) is in them already, so no later change would plan
    // it: the tasks that may still alert are planned now. Planning skips alerts that
    // are already as they should be, so the rest costs little.
    const QDate today = m_clock.today();
    for (auto it = schedules.cbegin(); it != schedules.cend(); ++it) {
        if (it.value().hasTimeFrom(today))
            m_pendingResyncTaskIds.insert(it.key());
    }
    m_taskSchedules = schedules;
    if (!m_pendingResyncTaskIds.isEmpty())
        queueResync();
}

void AppRootState::queueResync()
{
    // One timer serves all changes, so a burst of edits collects its ids in the pending set and
    // shares a run.
    if (!m_resyncDebounce)
        m_resyncDebounce = m_clock.createTimer();
    m_resyncDebounce->start(kReminderDebounceMs, false, [this] { onResyncDebounce(); });
}

void AppRootState::onResyncDebounce()
{
    if (m_pendingResyncTaskIds.isEmpty() || !m_jobs.rescheduleTaskNotificationsFor)
        return;
    QStringList ids(m_pendingResyncTaskIds.cbegin(), m_pendingResyncTaskIds.cend());
    // The set has no defined order; sorting hands the job the same sequence for the same ids.
    ids.sort();
    // Cleared before the job runs, so ids queued while it works are kept for the next round.
    m_pendingResyncTaskIds.clear();
    run([this, ids] { m_jobs.rescheduleTaskNotificationsFor(ids); });
}

} // namespace korvane

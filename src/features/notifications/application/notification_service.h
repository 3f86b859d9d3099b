#pragma once

#include "features/notifications/application/notification_path.h"
#include "features/notifications/application/self_test_outcome.h"
#include "features/notifications/domain/reminder_kind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvane {

// The operating system's notifications as the app uses them: the alerts of tasks,
// a test notification and the self-test. Every operation initialises the service
// first when that has not happened yet.
class NotificationService
{
public:
    static constexpr int kTestNotificationId = 999000;
    static constexpr int kSelfTestId = 999001;
    static constexpr int kDailyDigestId = 999002;

    virtual ~NotificationService() = default;

    // The process-wide service: the one start-up installed, else an in-memory one
    // that only logs.
    static NotificationService& instance();
    // Start-up installs the platform's service; nullptr goes back to the default.
    static void setInstance(NotificationService* service);

    virtual void initialize() = 0;
    // Cancels the task's alert of this kind, then schedules a new one when `when` is
    // given and not in the past. A missing body takes the kind's default text.
    virtual void scheduleTaskReminder(const std::optional<QString>& body, ReminderKind kind, const QString& taskId,
                                      const QString& title, const std::optional<QDateTime>& when) = 0;
    // Cancels the task's four alerts.
    virtual void cancelTaskReminder(const QString& taskId) = 0;
    // Clears every pending alert; never fails.
    virtual void cancelAllTaskReminders() = 0;
    virtual bool ensurePermissions() = 0;
    virtual bool canScheduleExact() = 0;
    virtual void openExactAlarmSettings() = 0;
    virtual void openNotificationSettings() = 0;
    // `shown` hears, perhaps on a later turn, which way it went.
    virtual void showTestNotification(std::function<void(NotificationPath)> shown = {}) = 0;
    // A notification of the app's own (not a task's), shown at once.
    virtual void showNow(int id, const QString& title, const QString& body) = 0;
    virtual SelfTestOutcome scheduleSelfTest() = 0;
    // Shows at once that somebody mentioned the user on the task; a later mention on
    // the same task replaces it.
    virtual void showMentionNotification(const QString& body, const QString& taskId, const QString& title) = 0;

    // The morning summary is the host's to show: these only pass the setting and the
    // latest counts over the system channel. A host without them, or failing, is ignored.
    void scheduleDailyDigest(bool enabled, int hour, int minute);
    void setDigestSnapshot(int today, int overdue, const QStringList& titles);
};

// The body shown when a task alert has none of its own.
QString defaultAlertBody(ReminderKind kind);

} // namespace korvane

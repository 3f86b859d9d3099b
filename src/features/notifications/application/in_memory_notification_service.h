#pragma once

#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/pending_alert.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace korvane {


// Keeps the planned alerts and shows each one when its time comes. The showing itself
// is deliver(): here it is logged; the desktop hands it to the desktop's notification
// server. With a schedule file the alerts outlive the process: an alert that fell due
// while the app was closed is shown late at the next start when it is at most
// kMissedAlertGraceSeconds old, and dropped when older (a day-old reminder is noise).
class InMemoryNotificationService : public QObject, public NotificationService
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit InMemoryNotificationService(QObject* parent = nullptr);

    static constexpr qint64 kMissedAlertGraceSeconds = 24 * 60 * 60;

    void setClock(Clock now) { m_now = std::move(now); }
    // Loads the alerts kept in the file (showing or dropping missed ones) and keeps
    // every later change there. The alerts used before (another account's) are
    // cancelled and their file removed: they must never fire for whoever follows.
    // An empty path keeps the alerts in memory only.
    void useScheduleFile(const QString& path);
    const QString& scheduleFile() const { return m_scheduleFile; }

    void initialize() override;
    void scheduleTaskReminder(const std::optional<QString>& body, ReminderKind kind, const QString& taskId,
                              const QString& title, const std::optional<QDateTime>& when) override;
    void cancelTaskReminder(const QString& taskId) override;
    void cancelAllTaskReminders() override;
    bool ensurePermissions() override;
    bool canScheduleExact() override;
    void openExactAlarmSettings() override;
    void openNotificationSettings() override;
    void showTestNotification() override;
    void showNow(int id, const QString& title, const QString& body) override;
    SelfTestOutcome scheduleSelfTest() override;
    void showMentionNotification(const QString& body, const QString& taskId, const QString& title) override;

    // Waiting alerts, soonest first.
    QList<PendingAlert> pendingAlerts() const;
    std::optional<PendingAlert> pendingAlert(int id) const;

    // Shows every alert whose time has come; the timer calls it.
    void deliverDueAlerts();

protected:
    virtual void deliver(const PendingAlert& alert);
    QDateTime now() const { return m_now(); }

private:
    void schedule(const PendingAlert& alert);
    void forgetSchedule();
    void cancel(int id);
    void pendingChanged();
    void armTimer();

    Clock m_now;
    bool m_initialized = false;
    QMap<int, PendingAlert> m_pending;
    QTimer m_timer;
    QString m_scheduleFile;
};

} // namespace korvane

#pragma once

#include "features/notifications/application/alert_schedule_writer.h"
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
    // Writes what is still unsaved before it goes.
    ~InMemoryNotificationService() override;

    static constexpr qint64 kMissedAlertGraceSeconds = 24 * 60 * 60;
    // Changes are written this long after the last one, so a planning pass (batches
    // a few dozen milliseconds apart) writes the file once.
    static constexpr int kScheduleSaveDelayMs = 250;

    void setClock(Clock now) { m_now = std::move(now); }
    // Loads the alerts kept in the file (showing or dropping missed ones) and keeps
    // every later change there. The alerts used before (another account's) are
    // cancelled and their file removed: they must never fire for whoever follows.
    // An empty path keeps the alerts in memory only.
    void useScheduleFile(const QString& path);
    const QString& scheduleFile() const { return m_scheduleFile; }
    // The writer of the schedule file (its `saved` tells when a write is done).
    AlertScheduleWriter& scheduleWriter() { return m_writer; }
    // Writes a change still waiting for its delay now (off this thread).
    void saveSchedule();

    void initialize() override;
    void scheduleTaskReminder(const std::optional<QString>& body, ReminderKind kind, const QString& taskId,
                              const QString& title, const std::optional<QDateTime>& when) override;
    void cancelTaskReminder(const QString& taskId) override;
    void cancelAllTaskReminders() override;
    bool ensurePermissions() override;
    bool canScheduleExact() override;
    void openExactAlarmSettings() override;
    void openNotificationSettings() override;
    void showTestNotification(std::function<void(NotificationPath)> shown = {}) override;
    void showNow(int id, const QString& title, const QString& body) override;
    SelfTestOutcome scheduleSelfTest() override;
    void showMentionNotification(const QString& body, const QString& taskId, const QString& title) override;

    // Waiting alerts, soonest first.
    QList<PendingAlert> pendingAlerts() const;
    std::optional<PendingAlert> pendingAlert(int id) const;

    // Shows every alert whose time has come; the timer calls it.
    void deliverDueAlerts();

Q_SIGNALS:
    // Which way an alert or notification went, once that is known.
    void delivered(int id, NotificationPath path);

protected:
    // Shows the alert; says which way it went through reportDelivery.
    virtual void deliver(const PendingAlert& alert);
    // Emits delivered() on the next turn, so a caller hears it after its own call returned.
    void reportDelivery(int id, NotificationPath path);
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
    AlertScheduleWriter m_writer;
    QTimer m_saveTimer;
    bool m_saveDue = false;
};

} // namespace korvane

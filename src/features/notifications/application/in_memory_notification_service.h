#pragma once

#include "features/notifications/application/notification_service.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace korvane {

// One notification waiting for its time.
struct PendingAlert
{
    int id = 0;
    QString title;
    QString body;
    QString payload;
    QDateTime when;

    bool operator==(const PendingAlert&) const = default;
};

// Keeps the planned alerts in memory and shows each one when its time comes. The
// showing itself is deliver(): here it is logged; the desktop shows it in the tray.
// Alerts live as long as the process, which is why the app re-plans them at start.
class InMemoryNotificationService : public QObject, public NotificationService
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit InMemoryNotificationService(QObject* parent = nullptr);

    void setClock(Clock now) { m_now = std::move(now); }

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
    void cancel(int id);
    void armTimer();

    Clock m_now;
    bool m_initialized = false;
    QMap<int, PendingAlert> m_pending;
    QTimer m_timer;
};

} // namespace korvane

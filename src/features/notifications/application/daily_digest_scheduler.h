#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace korvane {

class NotificationService;

// The morning summary as a desktop notification: once a day at the chosen time,
// with the latest counts of today's and overdue tasks. Off, it plans nothing;
// silent while notifications are off. The desktop's system host drives it.
class DailyDigestScheduler : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // Whether notifications may be shown at all right now.
    using Gate = std::function<bool()>;

    explicit DailyDigestScheduler(NotificationService& notifications, QObject* parent = nullptr);

    void setClock(Clock now) { m_now = std::move(now); }
    // While the gate is shut a due summary is skipped, not held back for later.
    void setGate(Gate allowed) { m_allowed = std::move(allowed); }
    void setSchedule(bool enabled, int hour, int minute);
    void setCounts(int overdue, const QStringList& titles, int today);

    // The next time the summary is due; invalid while it is off.
    QDateTime nextDigestAt() const { return m_next; }
    // Shows the summary when its time has come and plans the next day's (the timer calls it).
    void deliverIfDue();

private:
    void plan();
    void armTimer();

    NotificationService& m_notifications;
    Clock m_now;
    Gate m_allowed;
    bool m_enabled = false;
    int m_hour = 8;
    int m_minute = 0;
    int m_overdue = 0;
    int m_today = 0;
    QStringList m_titles;
    QDateTime m_next;
    QTimer m_timer;
};

} // namespace korvane

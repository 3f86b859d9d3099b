/*
 * Shows a daily summary from a single-shot timer. setSchedule stores the time and calls plan,
 * which picks the next due moment and arms the timer. Each timeout enters deliverIfDue, which
 * either waits again or delivers and plans anew. setCounts only stores figures, which are read at
 * delivery.
 */
#include "features/notifications/application/daily_digest_scheduler.h"

#include "features/notifications/application/notification_service.h"
#include "features/notifications/domain/daily_digest_text.h"
#include "shared/util/best_effort.h"
#include "shared/util/local_date_time.h"

#include <algorithm>

namespace korvane {

namespace {

// Checked again at least this often, so a suspended machine or a clock change does
// not hold the summary back for long.
constexpr qint64 kLongestDigestWaitMs = 60 * 60 * 1000;

} // namespace

DailyDigestScheduler::DailyDigestScheduler(NotificationService& notifications, QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DailyDigestScheduler::deliverIfDue);
}

void DailyDigestScheduler::setSchedule(bool enabled, int hour, int minute)
{
    // Repeating the same schedule must not plan again: if the due time has just passed but the
    // timer has not fired yet, planning would move to tomorrow and lose today's summary.
    if (enabled == m_enabled && hour == m_hour && minute == m_minute && (m_next.isValid() || !enabled))
        return;
    m_enabled = enabled;
    m_hour = std::clamp(hour, 0, 23);
    m_minute = std::clamp(minute, 0, 59);
    plan();
}

void DailyDigestScheduler::setCounts(int overdue, const QStringList& titles, int today)
{
    m_overdue = overdue;
    m_titles = titles;
    m_today = today;
}

void DailyDigestScheduler::plan()
{
    if (!m_enabled) {
        m_next = QDateTime();
        m_timer.stop();
        return;
    }
    // Today's time when it is still ahead, else the next calendar day's.
    const QDateTime now = m_now();
    QDateTime next = localDateTime(now.date(), QTime(m_hour, m_minute));
    // Equality counts as past. With 08:00 set, planning at 07:59 picks today, but planning at
    // 08:00 sharp, right after a delivery, picks tomorrow instead of showing it twice.
    if (next <= now)
        next = localDateTime(now.date().addDays(1), QTime(m_hour, m_minute));
    m_next = next;
    armTimer();
}

void DailyDigestScheduler::armTimer()
{
    // A summary due in ten hours waits one hour and is checked again, and an overdue one waits 0.
    // The cap also keeps the value within int.
    const qint64 wait = std::clamp<qint64>(m_now().msecsTo(m_next), 0, kLongestDigestWaitMs);
    m_timer.start(int(wait));
}

void DailyDigestScheduler::deliverIfDue()
{
    if (!m_enabled || !m_next.isValid())
        return;
    if (m_now() < m_next) {
        armTimer();
        return;
    }
    // An unset gate counts as open.
    if (!m_allowed || m_allowed()) {
        const DailyDigestText text = dailyDigestText(m_overdue, m_titles, m_today);
        tryBestEffortSync([&] { m_notifications.showNow(NotificationService::kDailyDigestId, text.title, text.body); });
    }
    // Also reached with the gate shut. Planning starts from the present time, so several missed
    // days produce one summary, not one each.
    plan();
}

} // namespace korvane

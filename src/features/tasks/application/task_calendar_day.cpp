/*
 * Holds the start of the current local day and moves it on with a single-shot timer set for just
 * past the next midnight. Each firing runs refresh(), which signals only a changed day.
 */
#include "features/tasks/application/task_calendar_day.h"

#include <algorithm>
#include <limits>

namespace korvane {

namespace {

// Just after midnight, so that the new day has surely begun when the lists re-read.
constexpr qint64 kPastMidnightMillis = 100;

} // namespace

QDateTime localDayOf(const QDateTime& time)
{
    return time.toLocalTime().date().startOfDay();
}

TaskCalendarDay::TaskCalendarDay(Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_day(localDayOf(m_clock()))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TaskCalendarDay::refresh);
    armNextDay();
}

void TaskCalendarDay::refresh()
{
    const QDateTime day = localDayOf(m_clock());
    if (day != m_day) {
        m_day = day;
        Q_EMIT dayChanged();
    }
    // Armed on an unchanged day too, since the timer stops after one firing.
    armNextDay();
}

void TaskCalendarDay::armNextDay()
{
    const QDateTime now = m_clock();
    const QDateTime nextMidnight = now.toLocalTime().date().addDays(1).startOfDay();
    // At 23:59:59.500 the delay is 500 + 100 = 600 ms.
    const qint64 delay = std::max<qint64>(0, now.msecsTo(nextMidnight) + kPastMidnightMillis);
    m_timer.start(int(std::min<qint64>(delay, std::numeric_limits<int>::max())));
}

} // namespace korvane

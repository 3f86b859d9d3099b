#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace korvane {

// The current local day (its midnight), moved on shortly after each local midnight.
// Lists of "today", "upcoming" and the like follow it.
class TaskCalendarDay : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit TaskCalendarDay(Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    const QDateTime& day() const { return m_day; }
    // Reads the clock again and re-arms the timer; the application calls it when the
    // window comes back, since a timer does not run while the computer sleeps.
    void refresh();
    // Milliseconds until the timer fires (tests).
    int remainingMillis() const { return m_timer.remainingTime(); }

Q_SIGNALS:
    void dayChanged();

private:
    void armNextDay();

    Clock m_clock;
    QDateTime m_day;
    QTimer m_timer;
};

// The local midnight of the time's calendar day.
QDateTime localDayOf(const QDateTime& time);

} // namespace korvane

#pragma once

#include <QDateTime>
#include <QTime>

namespace korvane {

// "Сегодня в 18:00" and its kin: today at that time, or the same time on the next
// calendar day once it has passed, so a preset never sets a reminder in the past.
QDateTime upcomingReminderAt(const QDateTime& now, const QTime& timeOfDay);

// Local midnight of the calendar day after `now` (not 24 hours later).
QDateTime tomorrowMidnight(const QDateTime& now);

} // namespace korvane

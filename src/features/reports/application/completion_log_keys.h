#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// The activity log's completion actions as the statistics read them.
inline const QString kRecurringAdvancedAction = QStringLiteral("recurring_task_advanced");
inline const QString kTaskCompletedAction = QStringLiteral("task_completed");

// Ordering key of a local time by its calendar fields: comparing QDateTime values
// converts both to UTC each time, which dominates a pass over tens of thousands of
// events. Only the repeated hour of an autumn clock change orders by wall clock.
inline qint64 wallClockKey(const QDateTime& at)
{
    return at.date().toJulianDay() * 86'400'000LL + at.time().msecsSinceStartOfDay();
}

} // namespace korvane

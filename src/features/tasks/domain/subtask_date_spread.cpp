/*
 * Lists the usable days of the range, then picks an evenly spaced position in that list for each
 * item. With weekends skipped, the spacing is therefore even over working days and not over the
 * calendar.
 */
#include "features/tasks/domain/subtask_date_spread.h"

#include <cmath>

namespace korvane {

namespace {

bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

QList<QDate> usableDays(const QDate& first, const QDate& last, bool skipWeekends)
{
    QList<QDate> days;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (!skipWeekends || !isWeekend(day))
            days.append(day);
    }
    // Keeps the list non-empty, which first() and the indexing in the caller rely on.
    if (days.isEmpty())
        days.append(first);
    return days;
}

} // namespace

QList<QDate> spreadSubtaskDates(int count, const QDate& first, const QDate& last, bool skipWeekends)
{
    if (count < 1 || !first.isValid())
        return {};
    const QDate end = last.isValid() && last >= first ? last : first;
    const QList<QDate> days = usableDays(first, end, skipWeekends);
    // Must return before the division by count - 1 below.
    if (count == 1)
        return { days.first() };

    QList<QDate> spread;
    spread.reserve(count);
    const qsizetype lastIndex = days.size() - 1;
    // Four items over three days sit at 0, 0.67, 1.33 and 2, giving indexes 0, 1, 1, 2.
    for (int i = 0; i < count; ++i) {
        // std::round halves away from zero: 0.5 of the way lands on the later day.
        const auto index = static_cast<qsizetype>(std::round(double(i) * double(lastIndex) / double(count - 1)));
        spread.append(days[index]);
    }
    return spread;
}

} // namespace korvane

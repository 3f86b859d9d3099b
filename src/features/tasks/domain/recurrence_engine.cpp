#include "features/tasks/domain/recurrence_engine.h"

#include "features/tasks/domain/recurrence_rule.h"
#include "shared/util/local_date_time.h"

#include <QStringList>

#include <algorithm>

namespace korvane {

namespace {

constexpr int kDaysPerWeek = 7;

QDate withClampedDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

QDate addMonths(const QDate& date, int months, std::optional<int> anchorDay)
{
    const int k = (date.month() - 1) + months;
    return withClampedDay(date.year() + k / 12, k % 12 + 1, anchorDay.value_or(date.day()));
}

QDate addYears(const QDate& date, int years, std::optional<int> anchorDay)
{
    return withClampedDay(date.year() + years, date.month(), anchorDay.value_or(date.day()));
}

bool isWeekend(const QDate& date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

QDate nextWorkingDay(const QDate& date)
{
    QDate next = date.addDays(1);
    while (isWeekend(next))
        next = next.addDays(1);
    return next;
}

QDate mondayOf(const QDate& date)
{
    return date.addDays(-(date.dayOfWeek() - 1));
}

// The next chosen weekday after `date` in a week that is a whole number of
// intervals away from the week of `date`.
QDate nextChosenWeekday(const QDate& date, int interval, const QList<int>& weekdays)
{
    const QDate startMonday = mondayOf(date);
    QDate candidate = date.addDays(1);
    for (int tries = 0; tries < kDaysPerWeek * interval + kDaysPerWeek; ++tries) {
        if (weekdays.contains(candidate.dayOfWeek())) {
            if (interval <= 1)
                return candidate;
            const qint64 weeksApart = startMonday.daysTo(mondayOf(candidate)) / kDaysPerWeek;
            if (weeksApart % interval == 0)
                return candidate;
        }
        candidate = candidate.addDays(1);
    }
    return date.addDays(qint64(kDaysPerWeek) * interval);
}

// Steps of daily and plain weekly rules have a fixed length in days.
std::optional<qint64> fixedPeriodDays(const RecurrenceRule& rule)
{
    switch (rule.unit()) {
    case RecurrenceUnit::Daily:
        return rule.interval();
    case RecurrenceUnit::Weekly:
        if (rule.weekdays().isEmpty())
            return qint64(kDaysPerWeek) * rule.interval();
        return std::nullopt;
    case RecurrenceUnit::Monthly:
    case RecurrenceUnit::Yearly:
    case RecurrenceUnit::Weekdays:
        return std::nullopt;
    }
    return std::nullopt;
}

bool isAfter(const QDate& date, const QTime& time, const QDateTime& now, const QDate& today)
{
    if (date < today.addDays(-1))
        return false;
    if (date > today.addDays(1))
        return true;
    return localDateTime(date, time) > now;
}

} // namespace

std::optional<QString> RecurrenceEngine::anchorRule(const std::optional<QString>& rule,
                                                    const std::optional<QDateTime>& dueDate) const
{
    if (!rule || !dueDate || !dueDate->isValid())
        return rule;
    const QStringList parts = recurrenceRuleParts(*rule);
    if (parts.isEmpty())
        return rule;
    const std::optional<RecurrenceUnit> unit = recurrenceUnitFromText(parts[0]);
    const bool monthlyOrYearly = unit == RecurrenceUnit::Monthly || unit == RecurrenceUnit::Yearly;
    if (!monthlyOrYearly || parts.size() >= 3)
        return rule;
    const QString interval = parts.size() == 2 && !parts[1].isEmpty() ? parts[1] : QStringLiteral("1");
    const int day = dueDate->toLocalTime().date().day();
    return parts[0] + QLatin1Char(':') + interval + QLatin1Char(':') + QString::number(day);
}

QDateTime RecurrenceEngine::nextDueDate(const QDateTime& from, const QString& ruleText, const QDateTime& now) const
{
    return nextDueDate(from, RecurrenceRule::parse(ruleText), now);
}

QDateTime RecurrenceEngine::nextDueDate(const QDateTime& from, const RecurrenceRule& rule, const QDateTime& now) const
{
    if (!from.isValid() || !now.isValid())
        return {};
    const QDateTime start = from.toLocalTime();
    const QTime time = start.time();
    const QDate today = now.toLocalTime().date();

    // Steps work on the calendar date alone; the wall-clock time is put back at the
    // end, so an hour lost or gained to daylight saving never shifts the due time.
    QDate date = skipWholePeriods(start.date(), rule, today);
    do {
        date = step(date, rule);
        if (!date.isValid())
            return {};
    } while (!isAfter(date, time, now, today));
    return localDateTime(date, time);
}

QDate RecurrenceEngine::step(const QDate& date, const RecurrenceRule& rule)
{
    const int n = rule.interval();
    switch (rule.unit()) {
    case RecurrenceUnit::Daily:
        return date.addDays(n);
    case RecurrenceUnit::Weekly:
        if (!rule.weekdays().isEmpty())
            return nextChosenWeekday(date, n, rule.weekdays());
        return date.addDays(qint64(kDaysPerWeek) * n);
    case RecurrenceUnit::Monthly:
        return addMonths(date, n, rule.anchorDay());
    case RecurrenceUnit::Yearly:
        return addYears(date, n, rule.anchorDay());
    case RecurrenceUnit::Weekdays:
        return nextWorkingDay(date);
    }
    return date.addDays(n);
}

// A task overdue for years would otherwise take one step per period up to today;
// fixed-length steps can jump there at once. The jump stops at least one period
// before today, so the stepping loop still takes the last steps itself.
QDate RecurrenceEngine::skipWholePeriods(const QDate& date, const RecurrenceRule& rule, const QDate& today)
{
    const std::optional<qint64> period = fixedPeriodDays(rule);
    if (!period)
        return date;
    const qint64 gap = date.daysTo(today);
    if (gap <= 2 * *period)
        return date;
    return date.addDays((gap / *period - 1) * *period);
}

} // namespace korvane

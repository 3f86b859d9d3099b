/*
 * Turns a habit's score series and completion values into the points, labels and figures that the
 * cards display. The functions keep no changing state and take today's date as an argument instead
 * of reading the clock, so equal input gives equal output. Days are looked up through dateKeyFor,
 * while months travel as year × 100 + month and are split again with % 100 and / 100.
 */
#include "features/habits/presentation/habit_detail_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

// The series' value at the last key not later than `reference`, or 0.
double scoreAtOrBefore(const HabitValues& series, qint64 reference)
{
    // upperBound finds the first key after `reference`, so the entry before it is the answer. With
    // keys 10, 20 and 30, a reference of 20 steps back from 30 to 20; a reference of 5, or an
    // empty series, gives 0.
    auto it = series.upperBound(reference);
    if (it == series.cbegin())
        return 0.0;
    return std::prev(it).value();
}

QString changeText(double difference)
{
    // The sign is written separately because the number is formatted from the absolute value:
    // −0.034 becomes "−3%", and no change reads "+0%".
    const QString sign = difference >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    return sign + QString::number(roundHalfAway(std::abs(difference) * 100)) + QLatin1Char('%');
}

} // namespace

QString habitMonthName(int month)
{
    static const std::array<const char*, 12> names{"янв.", "февр.", "мар.", "апр.", "мая", "июн.",
                                                   "июл.", "авг.", "сент.", "окт.", "нояб.", "дек."};
    // A month outside 1 to 12 is pulled to the nearest end, so the array index stays valid.
    return QString::fromUtf8(names[size_t(std::clamp(month, 1, 12) - 1)]);
}

QString habitWeekdayName(int weekday)
{
    static const std::array<const char*, 7> names{"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    return QString::fromUtf8(names[size_t(std::clamp(weekday, 1, 7) - 1)]);
}

int roundHalfAway(double value)
{
    return int(std::round(value));
}

QList<HabitScorePoint> habitScorePoints(const HabitValues& series, const QDate& today, int period)
{
    QList<HabitScorePoint> points;
    for (int i = 9; i >= 0; --i) {
        const QDate date = today.addDays(-qint64(period) * i);
        // Only an entry on that exact day counts; a missing one gives 0, unlike scoreAtOrBefore,
        // which reaches back to an earlier day.
        points.append({date, series.value(dateKeyFor(date), 0.0)});
    }
    return points;
}

QStringList habitScoreAxisLabels(const QList<HabitScorePoint>& points, int period)
{
    QStringList labels;
    for (int k = 0; k < points.size(); ++k) {
        const QDate t = points[k].date;
        const std::optional<QDate> u = k > 0 ? std::optional<QDate>(points[k - 1].date) : std::nullopt;
        if (period == 365) {
            labels << QString::number(t.year());
        } else if (period == 7) {
            // Points on 27 January, 3 February and 10 February, after one on 20 January, read
            // "27", "февр." and "10".
            if (!u)
                labels << habitMonthName(t.month()) + QLatin1Char('\n') + QString::number(t.year());
            else if (t.month() != u->month())
                labels << habitMonthName(t.month());
            else
                labels << QString::number(t.day());
        } else {
            QString label = habitMonthName(t.month());
            if (!u || t.year() != u->year())
                label += QLatin1Char('\n') + QString::number(t.year());
            labels << label;
        }
    }
    return labels;
}

HabitOverview habitOverview(const HabitValues& series, const HabitValues& completion, const QDate& today)
{
    HabitOverview overview;
    overview.score = series.isEmpty() ? 0.0 : series.last();
    overview.scoreText = QString::number(roundHalfAway(overview.score * 100)) + QLatin1Char('%');
    // The differences are in percentage points: 0.62 now against 0.57 thirty days ago gives "+5%".
    overview.monthText = changeText(overview.score - scoreAtOrBefore(series, dateKeyFor(today.addDays(-30))));
    overview.yearText = changeText(overview.score - scoreAtOrBefore(series, dateKeyFor(today.addDays(-365))));
    const auto done = std::count_if(completion.cbegin(), completion.cend(), [](double v) { return v > 0; });
    overview.totalText = QString::number(done);
    return overview;
}

QList<HabitBar> habitHistoryBars(const HabitValues& source, bool byMonth)
{
    QList<HabitBucket> buckets = habitHistoryBuckets(source, byMonth);
    // Sorting has to come before the cut, which keeps the tail: of 15 buckets, mid(3) drops the
    // three oldest.
    std::sort(buckets.begin(), buckets.end(), [](const HabitBucket& a, const HabitBucket& b) { return a.key < b.key; });
    if (buckets.size() > 12)
        buckets = buckets.mid(buckets.size() - 12);
    QList<HabitBar> bars;
    for (const HabitBucket& bucket : buckets) {
        QString label;
        if (byMonth) {
            // Key 202501 splits into month 1 and year 2025; only January carries the year.
            const int month = int(bucket.key % 100);
            label = habitMonthName(month);
            if (month == 1)
                label += QLatin1Char('\n') + QString::number(bucket.key / 100);
        } else {
            const QDate monday = dateFromKey(bucket.key).date();
            label = QString::number(monday.day()) + QLatin1Char('.') + QStringLiteral("%1").arg(monday.month(), 2, 10, QLatin1Char('0'));
        }
        bars.append({label, bucket.sum});
    }
    return bars;
}

QString habitBarValueText(double value)
{
    if (value == std::round(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 1);
}

QList<QDate> habitCalendarMondays(const QDate& today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday goes back six days.
    const QDate thisMonday = today.addDays(-(today.dayOfWeek() - 1));
    QList<QDate> mondays;
    for (int c = 19; c >= 0; --c)
        mondays.append(thisMonday.addDays(-7 * c));
    return mondays;
}

QString habitCalendarHeading(int column, const QDate& monday)
{
    if (column == 0)
        return habitMonthName(monday.month()) + QLatin1Char(' ') + QString::number(monday.year());
    // The week from 29 September to 5 October is headed "окт.", as it contains the 1st.
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        if (day.day() == 1)
            return habitMonthName(day.month());
    }
    return {};
}

QList<qint64> habitFrequencyMonths(const QDate& today)
{
    const QDate first(today.year(), today.month(), 1);
    QList<qint64> months;
    // For a day in March 2025 the keys run from 202406 to 202503.
    for (int n = 9; n >= 0; --n) {
        const QDate month = first.addMonths(-n);
        months.append(qint64(month.year()) * 100 + month.month());
    }
    return months;
}

QString habitFrequencyMonthLabel(int index, qint64 monthKey)
{
    const int month = int(monthKey % 100);
    QString label = habitMonthName(month);
    if (index == 0 || month == 1)
        label += QLatin1Char('\n') + QString::number(monthKey / 100);
    return label;
}

} // namespace korvane

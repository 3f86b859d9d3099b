/*
 * Computes a habit's statistics from its day values without keeping any state. Raw values first go
 * through habitCompletionMap, whose 0 to 1 shares feed the score functions; both of these run the
 * same day-by-day walk and differ in what they keep. Streaks, history buckets and weekday counts
 * read a value map directly and skip days that are not above 0.
 */
#include "features/habits/domain/habit_stats.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

QDate dateOfKey(qint64 key)
{
    const int year = int(key / 10000);
    const int month = int((key % 10000) / 100);
    const int day = int(key % 100);
    // Carry an out-of-range month or day over, as a calendar constructor would.
    const QDate firstOfYear(year, 1, 1);
    // For 20240230 this goes from 1 January to 1 February, then 29 days on to 1 March.
    return firstOfYear.addMonths(month - 1).addDays(day - 1);
}

// Weight kept from the past each day: a daily habit halves it every 13 days.
double decayFactor(const HabitFrequency& frequency)
{
    // A denominator of 0 or less counts as daily, which avoids the division. Once a week gives
    // 1/7, whose root of about 0.38 stretches the halving time from 13 to about 34 days.
    const double ratio = frequency.denominator > 0 ? double(frequency.numerator) / double(frequency.denominator) : 1.0;
    return std::pow(0.5, std::sqrt(ratio) / 13.0);
}

double clampScore(double score)
{
    // std::clamp would hand NaN back unchanged, since its comparisons are all false.
    if (std::isnan(score))
        return 1.0;
    return std::clamp(score, 0.0, 1.0);
}

qint64 keyOf(const QDate& day)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    return qint64(year) * 10000 + month * 100 + dayOfMonth;
}

// Walks every calendar day from the first key to today, calling `visit` with each day's
// key and the running score after it. The map is read in step with the days, as both
// ascend, so a long history costs one pass and no look-ups.
template<typename Visit>
double walkScore(const HabitValues& completion, const HabitFrequency& frequency, const QDateTime& now, Visit visit)
{
    const double m = decayFactor(frequency);
    const QDate today = now.toLocalTime().date();
    double score = 0;
    auto next = completion.cbegin();
    // The map must not be empty, as firstKey needs an entry; both callers return early for that. A
    // first mark later than today skips the loop and leaves the score at 0.
    for (QDate day = dateOfKey(completion.firstKey()); day <= today; day = day.addDays(1)) {
        const qint64 key = keyOf(day);
        // Keys that match no visited day are stepped over, so the cursor cannot stall on one.
        while (next != completion.cend() && next.key() < key)
            ++next;
        const double done = next != completion.cend() && next.key() == key ? next.value() : 0.0;
        // For a daily habit m is about 0.948: one done day lifts the score from 0 to 0.052, and a
        // missed day after it lowers that to 0.049.
        score = score * m + done * (1.0 - m);
        visit(key, score);
    }
    return score;
}

} // namespace

QDateTime dateFromKey(qint64 key)
{
    return QDateTime(dateOfKey(key), QTime(0, 0));
}

HabitFrequency habitFrequencyOf(const HabitRow& habit)
{
    return {habit.freqNumerator, habit.freqDenominator};
}

HabitValues habitCompletionMap(const HabitRow& habit, const HabitValues& values)
{
    HabitValues completion;
    const bool measurable = habit.type == 1;
    // Entries at 0 are kept, so the score walk starts at the earliest entry even if nothing was
    // done that day. With a target of 10, a measured 4 gives 0.4 and 12 is capped at 1.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const double v = it.value();
        double done = 0.0;
        if (!measurable)
            done = v > 0 ? 1.0 : 0.0;
        else if (v > 0)
            done = (habit.targetType == 1 || habit.target <= 0) ? 1.0 : std::min(v / habit.target, 1.0);
        completion.insert(it.key(), done);
    }
    return completion;
}

double habitScore(const HabitValues& completion, const HabitFrequency& frequency, const QDateTime& now)
{
    if (completion.isEmpty())
        return 0.0;
    return clampScore(walkScore(completion, frequency, now, [](qint64, double) {}));
}

HabitValues habitScoreSeries(const HabitValues& completion, const HabitFrequency& frequency, const QDateTime& now)
{
    HabitValues series;
    if (completion.isEmpty())
        return series;
    walkScore(completion, frequency, now, [&](qint64 key, double score) { series.insert(key, clampScore(score)); });
    return series;
}

QList<HabitStreak> habitBestStreaks(const HabitValues& values)
{
    QList<HabitStreak> runs;
    QDate first;
    QDate previous;
    const auto closeRun = [&] {
        if (first.isValid())
            runs.append({QDateTime(first, QTime(0, 0)), QDateTime(previous, QTime(0, 0)), int(first.daysTo(previous)) + 1});
    };
    // QMap iterates its keys in ascending order, which is date order.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!(it.value() > 0))
            continue;
        const QDate day = dateOfKey(it.key());
        // An invalid first day means no run is open yet. Marks on 1, 2, 3 and 5 March close a run
        // of 3 on reaching the 5th and open a new one there.
        if (!first.isValid() || previous.addDays(1) != day) {
            closeRun();
            first = day;
        }
        previous = day;
    }
    // The last run has no later day to close it; with no done days this adds nothing.
    closeRun();
    std::stable_sort(runs.begin(), runs.end(), [](const HabitStreak& a, const HabitStreak& b) {
        if (a.length != b.length)
            return a.length > b.length;
        return a.end > b.end;
    });
    return runs.mid(0, 5);
}

QList<HabitBucket> habitHistoryBuckets(const HabitValues& values, bool byMonth)
{
    QList<HabitBucket> buckets;
    QHash<qint64, qsizetype> indexOf;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!(it.value() > 0))
            continue;
        const QDate day = dateOfKey(it.key());
        // Wednesday 6 March 2024 falls into 202403 by month, or into 20240304 by week, as going
        // back two days reaches its Monday.
        const qint64 key = byMonth ? qint64(day.year()) * 100 + day.month() : dateKeyFor(day.addDays(1 - day.dayOfWeek()));
        const auto found = indexOf.constFind(key);
        if (found == indexOf.cend()) {
            indexOf.insert(key, buckets.size());
            buckets.append({key, it.value()});
        } else {
            buckets[*found].sum += it.value();
        }
    }
    return buckets;
}

QMap<int, QMap<qint64, int>> habitWeekdayFrequency(const HabitValues& values)
{
    QMap<int, QMap<qint64, int>> counts;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!(it.value() > 0))
            continue;
        const QDate day = dateOfKey(it.key());
        // Missing weekdays and months are created at 0 on first use, so those without a done day
        // stay absent from the result.
        counts[day.dayOfWeek()][qint64(day.year()) * 100 + day.month()] += 1;
    }
    return counts;
}

} // namespace korvane

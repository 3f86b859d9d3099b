#pragma once

#include "database/tables/habits_table.h"
#include "features/habits/domain/date_key.h"
#include "features/habits/domain/habit_frequency.h"
#include "features/habits/domain/habit_streak.h"

#include <QDateTime>
#include <QList>
#include <QMap>

namespace korvane {

// Day values of one habit by date key (year * 10000 + month * 100 + day); a day without
// an entry counts as 0.
using HabitValues = QMap<qint64, double>;

// The local midnight of the key's date; an out-of-range day carries into the next
// month (the key of 30 February is 1 March).
QDateTime dateFromKey(qint64 key);

HabitFrequency habitFrequencyOf(const HabitRow& habit);

// How far each marked day is done, from 0 to 1.
HabitValues habitCompletionMap(const HabitRow& habit, const HabitValues& values);

// The habit's strength today, from 0 to 1: an exponential average over every calendar
// day since the first mark, whose memory follows the frequency.
double habitScore(const HabitValues& completion, const HabitFrequency& frequency, const QDateTime& now);
// The same walk, keeping each day's score.
HabitValues habitScoreSeries(const HabitValues& completion, const HabitFrequency& frequency, const QDateTime& now);

// The five longest runs of days above 0, longest first; of equal runs the later one first.
QList<HabitStreak> habitBestStreaks(const HabitValues& values);

// One bucket of summed values, keyed year * 100 + month, or by the date key of the week's
// Monday; in the order the buckets first appear.
struct HabitBucket
{
    qint64 key = 0;
    double sum = 0;

    bool operator==(const HabitBucket&) const = default;
};
QList<HabitBucket> habitHistoryBuckets(const HabitValues& values, bool byMonth);

// For each weekday (1 = Monday … 7 = Sunday), the number of done days per month
// (year * 100 + month).
QMap<int, QMap<qint64, int>> habitWeekdayFrequency(const HabitValues& values);

} // namespace korvane

/*
 * Checks the arithmetic behind a habit's statistics: completion, score, streaks, history buckets
 * and weekday counts. Data moves as HabitValues, a map from yyyymmdd keys to amounts, which the
 * tests write out or build with doneDays(). The score functions also take the current moment,
 * passed in through noonOf(), so no result depends on the clock. Several dates sit around the
 * 23-hour 31 March to show that days are counted on the calendar and not in hours.
 */
#include "features/habits/domain/habit_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

// The test environment runs in Europe/Berlin: clocks go forward on 31 March 2024.
HabitRow habit(qint64 type = 0, double target = 0, qint64 targetType = 0)
{
    // With the default arguments this is a yes/no habit. Type 1 makes it a measured one, where
    // targetType 0 means at least the target and 1 means at most.
    HabitRow row;
    row.id = QStringLiteral("h");
    row.name = QStringLiteral("Бег");
    row.type = type;
    row.target = target;
    row.targetType = targetType;
    return row;
}

HabitValues doneDays(const QDate& first, int count, double value = 1.0)
{
    HabitValues values;
    for (int day = 0; day < count; ++day)
        values.insert(dateKeyFor(first.addDays(day)), value);
    return values;
}

QDateTime noonOf(const QDate& day)
{
    return QDateTime(day, QTime(12, 0));
}

// Surplus days run on into the next month: 30 February is one day past 29 February 2024, so 1
// March, but two days past 28 February 2023, so 2 March.
TEST(HabitStatsTest, DateFromKeyIsLocalMidnightAndCarriesOverflowingDays)
{
    EXPECT_EQ(dateFromKey(20240331), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    EXPECT_EQ(dateKeyFor(dateFromKey(20241027)), 20241027);
    EXPECT_EQ(dateFromKey(20240230).date(), QDate(2024, 3, 1));
    EXPECT_EQ(dateFromKey(20230230).date(), QDate(2023, 3, 2));
}

TEST(HabitStatsTest, FrequencyLabels)
{
    // Two to four times a week take раза, five to seven take раз. 7 in 7 keeps the weekly wording
    // although it means daily, and 14 days is written out as a number of days.
    const QList<std::pair<HabitFrequency, QString>> cases{
        {{1, 1}, "Каждый день"},       {{3, 1}, "Каждый день"},      {{1, 7}, "Каждую неделю"},
        {{2, 7}, "2 раза в неделю"},   {{3, 7}, "3 раза в неделю"},  {{4, 7}, "4 раза в неделю"},
        {{5, 7}, "5 раз в неделю"},    {{6, 7}, "6 раз в неделю"},   {{7, 7}, "7 раз в неделю"},
        {{1, 30}, "Каждый месяц"},     {{2, 30}, "2 раз в месяц"},   {{1, 14}, "Каждые 14 дн."},
    };
    for (const auto& [frequency, label] : cases)
        EXPECT_EQ(frequency.label(), label) << frequency.numerator << "/" << frequency.denominator;
    EXPECT_EQ((HabitFrequency{2, 7}), (HabitFrequency{2, 7}));
    EXPECT_NE(qHash(HabitFrequency{2, 7}), qHash(HabitFrequency{7, 2}));
}

TEST(HabitStatsTest, CompletionByHabitKind)
{
    struct Case
    {
        const char* name;
        HabitRow habit;
        double value;
        double completion;
    };
    // For an at-least habit the amount is divided by the target and held between 0 and 1: 4 / 10 =
    // 0.4, 15 / 10 becomes 1 and -2 becomes 0. A target of 0 counts as met, which avoids a
    // division by zero.
    const QList<Case> cases{
        {"yes/no done", habit(), 1.0, 1.0},
        {"yes/no any positive", habit(), 0.3, 1.0},
        {"yes/no zero", habit(), 0.0, 0.0},
        {"at least 10: 4", habit(1, 10, 0), 4.0, 0.4},
        {"at least 10: 15", habit(1, 10, 0), 15.0, 1.0},
        {"at least 10: negative", habit(1, 10, 0), -2.0, 0.0},
        {"at most 10: 15", habit(1, 10, 1), 15.0, 1.0},
        {"target 0", habit(1, 0, 0), 7.0, 1.0},
    };
    for (const Case& c : cases) {
        const HabitValues completion = habitCompletionMap(c.habit, {{20240501, c.value}});
        EXPECT_DOUBLE_EQ(completion.value(20240501), c.completion) << c.name;
    }
}

TEST(HabitStatsTest, ScoreHalvesTheDailyPastEveryThirteenDays)
{
    // For a daily habit each day multiplies the score by m = 0.5^(1/13), about 0.948078, and a
    // done day adds 1 - m. Starting from zero, 13 done days give 1 - m^13 = 0.5.
    const QDate today(2024, 5, 20);
    // Thirteen done days ending today weigh half of everything.
    EXPECT_NEAR(habitScore(doneDays(today.addDays(-12), 13), {1, 1}, noonOf(today)), 0.5, 1e-9);
    // A single done day today.
    EXPECT_NEAR(habitScore(doneDays(today, 1), {1, 1}, noonOf(today)), 1 - 0.948078, 1e-6);
    // A zero denominator behaves as daily; a zero numerator never moves.
    EXPECT_NEAR(habitScore(doneDays(today, 1), {1, 0}, noonOf(today)), 1 - 0.948078, 1e-6);
    EXPECT_EQ(habitScore(doneDays(today, 1), {0, 7}, noonOf(today)), 0.0);
    EXPECT_EQ(habitScore({}, {1, 1}, noonOf(today)), 0.0);
}

TEST(HabitStatsTest, SeriesWalksCalendarDaysAcrossTheSpringChange)
{
    const QDate first(2024, 3, 29);
    const HabitValues series = habitScoreSeries(doneDays(first, 5), {1, 1}, noonOf(QDate(2024, 4, 2)));
    EXPECT_EQ(series.keys(), (QList<qint64>{20240329, 20240330, 20240331, 20240401, 20240402}));
    // The series ends on the same score that habitScore() gives for that day: five done days from
    // zero reach 1 - m^5, about 0.234.
    EXPECT_NEAR(series.last(), habitScore(doneDays(first, 5), {1, 1}, noonOf(QDate(2024, 4, 2))), 1e-12);
    EXPECT_LT(series.first(), series.last());

    EXPECT_TRUE(habitScoreSeries({}, {1, 1}, noonOf(first)).isEmpty());
    // Marks after today are ignored, and only they give an empty series.
    EXPECT_TRUE(habitScoreSeries(doneDays(first.addDays(3), 2), {1, 1}, noonOf(first)).isEmpty());
}

TEST(HabitStatsTest, BestStreaks)
{
    // One run across the 23-hour 31 March.
    HabitValues spring = doneDays(QDate(2024, 3, 30), 3);
    QList<HabitStreak> streaks = habitBestStreaks(spring);
    ASSERT_EQ(streaks.size(), 1);
    EXPECT_EQ(streaks.first().length, 3);
    EXPECT_EQ(streaks.first().start, QDateTime(QDate(2024, 3, 30), QTime(0, 0)));
    EXPECT_EQ(streaks.first().end, QDateTime(QDate(2024, 4, 1), QTime(0, 0)));

    // Seven runs: two of length 4 (the later one first), only five returned; zeros break runs.
    HabitValues may = doneDays(QDate(2024, 5, 7), 4);
    may.insert(doneDays(QDate(2024, 5, 17), 4));
    for (int day : {1, 3, 12, 14, 25})
        may.insert(dateKeyFor(QDate(2024, 5, day)), 1.0);
    // The zero mark on 26 May must not join 25 and 27 May into a run of three.
    may.insert(20240526, 0.0);
    may.insert(20240527, 1.0);
    streaks = habitBestStreaks(may);
    ASSERT_EQ(streaks.size(), 5);
    // Longest first, then latest end: 17 to 20 May comes before 7 to 10 May, and 27 May before the
    // other single days.
    EXPECT_EQ(streaks[0].end.date(), QDate(2024, 5, 20));
    EXPECT_EQ(streaks[1].end.date(), QDate(2024, 5, 10));
    EXPECT_EQ(streaks[2].length, 1);
    EXPECT_EQ(streaks[2].end.date(), QDate(2024, 5, 27));
    EXPECT_TRUE(habitBestStreaks({{20240101, 0.0}}).isEmpty());
}

TEST(HabitStatsTest, HistoryBucketsByWeekAndMonth)
{
    // Wednesday 1 January 2025 and Sunday 5 January fall in the week of Monday 30 December.
    const HabitValues values{{20241231, 2.0}, {20250101, 1.5}, {20250105, 1.0}, {20250106, 4.0}, {20250107, 0.0}};
    // Weeks are keyed by their Monday, so 2 + 1.5 + 1 = 4.5 is summed across the new year. Months
    // are keyed yyyymm, and January takes 1.5 + 1 + 4 = 6.5.
    EXPECT_EQ(habitHistoryBuckets(values, false), (QList<HabitBucket>{{20241230, 4.5}, {20250106, 4.0}}));
    EXPECT_EQ(habitHistoryBuckets(values, true), (QList<HabitBucket>{{202412, 2.0}, {202501, 6.5}}));
}

TEST(HabitStatsTest, WeekdayFrequencyCountsDoneDaysPerMonth)
{
    // 6 May, 13 May and 3 June are Mondays (1) and 5 May is a Sunday (7). 4 June is a Tuesday with
    // a zero mark, so weekday 2 gets no entry at all.
    const HabitValues values{{20240506, 1.0}, {20240513, 1.0}, {20240603, 1.0}, {20240604, 0.0}, {20240505, 1.0}};
    const auto counts = habitWeekdayFrequency(values);
    EXPECT_EQ(counts.value(1), (QMap<qint64, int>{{202405, 2}, {202406, 1}}));
    EXPECT_EQ(counts.value(7), (QMap<qint64, int>{{202405, 1}}));
    EXPECT_FALSE(counts.contains(2));
}

} // namespace
} // namespace korvane

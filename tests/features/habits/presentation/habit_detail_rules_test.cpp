/*
 * Checks the rules that turn habit data into what the habit pages show: column layout, axis and
 * bar labels, calendar weeks, overview texts and the reading of typed amounts. Dates are passed
 * in, so the results do not follow the clock. Many labels depend on their neighbours: a month or a
 * year is written where it changes, and a shorter text elsewhere.
 */
#include "features/habits/presentation/habit_detail_rules.h"
#include "features/habits/presentation/habit_dialogs.h"
#include "features/habits/presentation/habit_form_rules.h"
#include "features/habits/presentation/habit_table_layout.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(HabitTableLayoutTest, ColumnsFollowTheWidth)
{
    struct Case
    {
        int width;
        int nameWidth;
        int days;
    };
    // The name column takes 30 percent of the width, cut to whole pixels (932 gives 279), but no
    // less than 104. The day count stays between 4 and 14, even at 200 and 3000 pixels.
    for (const Case& c : QList<Case>{{500, 150, 6}, {932, 279, 13}, {320, 104, 4}, {200, 104, 4}, {3000, 900, 14}}) {
        EXPECT_EQ(HabitTableLayout::nameWidth(c.width), c.nameWidth) << c.width;
        EXPECT_EQ(HabitTableLayout::dayCount(c.width), c.days) << c.width;
    }
    // The day after the 23-hour 31 March: today and the consecutive days before it.
    EXPECT_EQ(HabitTableLayout::days(QDate(2024, 4, 1), 4),
              (QList<QDate>{QDate(2024, 4, 1), QDate(2024, 3, 31), QDate(2024, 3, 30), QDate(2024, 3, 29)}));
    EXPECT_EQ(HabitTableLayout::weekdayLabel(QDate(2024, 4, 1)), "ПН");
}

TEST(HabitDetailRulesTest, ScoreAxisLabels)
{
    // Ten points, 7 days apart and ending today, begin 9 * 7 = 63 days back on 11 October. The
    // first point in a month shows the month and the others the day, so 1 November reads нояб. and
    // 8 November reads 8.
    const QDate today(2024, 12, 13);
    const QList<HabitScorePoint> week = habitScorePoints({}, today, 7);
    ASSERT_EQ(week.size(), 10);
    EXPECT_EQ(week.last().date, today);
    EXPECT_EQ(week.first().date, QDate(2024, 10, 11));
    EXPECT_EQ(habitScoreAxisLabels(week, 7),
              (QStringList{"окт.\n2024", "18", "25", "нояб.", "8", "15", "22", "29", "дек.", "13"}));

    // 9 * 91 = 819 days back is 5 November 2022. The next point, 4 February 2023, opens a new year
    // and shows it; 6 May 2023 shows the month alone.
    const QStringList quarter = habitScoreAxisLabels(habitScorePoints({}, QDate(2025, 2, 1), 91), 91);
    EXPECT_EQ(quarter.first(), "нояб.\n2022");
    EXPECT_EQ(quarter.at(1), "февр.\n2023");
    EXPECT_EQ(quarter.at(2), "мая");
    EXPECT_EQ(habitScoreAxisLabels(habitScorePoints({}, today, 365), 365).last(), "2024");
}

TEST(HabitDetailRulesTest, OverviewChangesKeepTheSignOfTheUnroundedDifference)
{
    const QDate today(2024, 5, 31);
    // The score of 40 days back serves as the one a month ago: 0.5 - 0.504 = -0.004 rounds to 0
    // but keeps its minus, written as U+2212. The total counts the days above zero, so 1.0 and 0.5
    // count and 0.0 does not.
    HabitValues series{{dateKeyFor(today.addDays(-40)), 0.504}, {dateKeyFor(today), 0.5}};
    HabitValues completion{{20240501, 1.0}, {20240502, 0.0}, {20240503, 0.5}};
    HabitOverview overview = habitOverview(series, completion, today);
    EXPECT_EQ(overview.scoreText, "50%");
    EXPECT_EQ(overview.monthText, "\u22120%");
    // A year ago there was no score yet: the change is the whole score.
    EXPECT_EQ(overview.yearText, "+50%");
    EXPECT_EQ(overview.totalText, "2");

    overview = habitOverview({}, {}, today);
    EXPECT_EQ(overview.scoreText, "0%");
    EXPECT_EQ(overview.monthText, "+0%");
    EXPECT_EQ(overview.totalText, "0");
}

TEST(HabitDetailRulesTest, HistoryBarsKeepTheLatestTwelve)
{
    HabitValues weekly;
    // 1 January 2024 is a Monday, so each value falls in a week of its own. Keeping 12 of the 14
    // drops 1 and 8 January, and the bars begin at 15.01 with 3.
    for (int week = 0; week < 14; ++week)
        weekly.insert(dateKeyFor(QDate(2024, 1, 1).addDays(7 * week)), 1.0 + week);
    const QList<HabitBar> bars = habitHistoryBars(weekly, false);
    ASSERT_EQ(bars.size(), 12);
    EXPECT_EQ(bars.first(), (HabitBar{"15.01", 3.0}));
    EXPECT_EQ(habitHistoryBars({{20240103, 2.5}, {20231215, 1.0}}, true),
              (QList<HabitBar>{{"дек.", 1.0}, {"янв.\n2024", 2.5}}));
    EXPECT_EQ(habitBarValueText(3.0), "3");
    EXPECT_EQ(habitBarValueText(2.5), "2.5");
}

TEST(HabitDetailRulesTest, CalendarAndFrequencyMonths)
{
    // 13 December 2024 is a Friday, so the last of the 20 weeks starts on the 9th and the first
    // one 19 weeks earlier, on 29 July.
    const QList<QDate> mondays = habitCalendarMondays(QDate(2024, 12, 13));
    ASSERT_EQ(mondays.size(), 20);
    EXPECT_EQ(mondays.last(), QDate(2024, 12, 9));
    EXPECT_EQ(mondays.first(), QDate(2024, 7, 29));
    // The first column names its own month with the year. A later one is named when its week holds
    // the first of a month: 26 August to 1 September reads сент., while 5 to 11 August stays
    // blank.
    EXPECT_EQ(habitCalendarHeading(0, mondays.first()), "июл. 2024");
    EXPECT_EQ(habitCalendarHeading(1, QDate(2024, 8, 5)), "");
    EXPECT_EQ(habitCalendarHeading(2, QDate(2024, 8, 26)), "сент.");

    const QList<qint64> months = habitFrequencyMonths(QDate(2025, 3, 31));
    EXPECT_EQ(months.first(), 202406);
    EXPECT_EQ(months.last(), 202503);
    EXPECT_EQ(habitFrequencyMonthLabel(0, 202406), "июн.\n2024");
    EXPECT_EQ(habitFrequencyMonthLabel(7, 202501), "янв.\n2025");
    EXPECT_EQ(habitFrequencyMonthLabel(8, 202502), "февр.");
}

TEST(HabitFormRulesTest, ValuesColoursAndFrequencies)
{
    // A target that cannot be read becomes 0, and so does inf, whereas parseHabitValue() refuses
    // such text.
    for (const auto& [text, value] : QList<std::pair<QString, double>>{
             {"1,5", 1.5}, {"1.5", 1.5}, {" 12 ", 12.0}, {"abc", 0.0}, {"", 0.0}, {"inf", 0.0}}) {
        EXPECT_DOUBLE_EQ(parseHabitTarget(text), value) << text.toStdString();
    }
    EXPECT_EQ(habitColorHex(habitPaletteColors().at(3)), "#2BB673");
    EXPECT_EQ(habitSwatchColor("nonsense"), QColor(0x14B8A6));
    EXPECT_EQ(habitFrequencyOptions({4, 7}).first(), (HabitFrequency{4, 7}));
    EXPECT_EQ(habitFrequencyOptions({1, 7}).size(), 6);
}

TEST(HabitFormRulesTest, ADayAmountIsReadOnlyFromANumberItCanKeep)
{
    // None means the dialog refuses the text and the day keeps its value.
    const QList<std::pair<QString, std::optional<double>>> cases{
        {"1,5", 1.5},           {"1.5", 1.5},           {" 12 ", 12.0},        {"", 0.0},
        {"   ", 0.0},           {"0", 0.0},             {"1000000000", 1e9},   {"abc", std::nullopt},
        {"12 км", std::nullopt}, {"1.2.3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"-1", std::nullopt},   {"1e10", std::nullopt},
    };
    // An empty optional differs from 0.0, so blank text, which is a real zero, is told apart from
    // a refusal. 1000000000 is still accepted, 1e10 is not.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseHabitValue(text), expected) << text.toStdString();
}

TEST(HabitFormRulesTest, ConfettiOnlyWhenTheTargetIsReached)
{
    HabitRow habit;
    habit.type = 1;
    habit.target = 10;
    EXPECT_TRUE(habitValueReachesTarget(habit, 12));
    EXPECT_FALSE(habitValueReachesTarget(habit, 4));
    // With an at-most target, 4 of 10 reaches it, but 0 does not, although it is under the limit.
    habit.targetType = 1;
    EXPECT_TRUE(habitValueReachesTarget(habit, 4));
    EXPECT_FALSE(habitValueReachesTarget(habit, 0));
}

} // namespace
} // namespace korvane

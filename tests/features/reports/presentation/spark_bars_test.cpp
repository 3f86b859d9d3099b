/*
 * Checks the heights of a chart of daily completions at the start of its growth and after it has
 * settled. The tests build the widget from counts and starting heights, then read the shown
 * heights back, waiting with a timeout where growth has to finish. The motion override is static
 * state that outlives a test, so the fixture sets it before each one and clears it afterwards.
 */
#include "features/reports/presentation/spark_bars.h"
#include "shared/theme/app_motion.h"

#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

QList<DailyCompletedStat> week(const QList<int>& counts)
{
    QList<DailyCompletedStat> days;
    const QDate first(2026, 3, 2);
    for (int i = 0; i < counts.size(); ++i)
        days.append(DailyCompletedStat{first.addDays(i), counts.at(i)});
    return days;
}

class SparkBarsTest : public ::testing::Test
{
protected:
    void SetUp() override { AppMotion::setReducedOverride(false); }
    void TearDown() override { AppMotion::setReducedOverride(std::nullopt); }
};

TEST_F(SparkBarsTest, BarsGrowFromNothingToTheirShare)
{
    SparkBars bars(week({0, 2, 4, 0, 1, 0, 0}), {}, {});
    EXPECT_TRUE(bars.isGrowing());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bars.shownHeight(i), 0) << i;
    QTRY_VERIFY_WITH_TIMEOUT(!bars.isGrowing(), 3000);
    EXPECT_EQ(bars.shownHeight(0), 4) << "an empty day keeps a 4 px stub";
    // The stub plus 86 px scaled by the busiest day: 2 of 4 gives 43.
    EXPECT_EQ(bars.shownHeight(1), 4 + 43);
    EXPECT_EQ(bars.shownHeight(2), 4 + 86) << "the busiest day is full height";
}

TEST_F(SparkBarsTest, ARebuildGrowsOnlyFromWhereTheBarsWere)
{
    // Not waited for: targetHeights gives the heights the bars are heading to, 47 and 90, even
    // while they still grow.
    SparkBars first(week({1, 2}), {}, {});
    // The same numbers again (a resize, an unrelated update): drawn at once.
    SparkBars same(week({1, 2}), first.targetHeights(), {});
    EXPECT_FALSE(same.isGrowing());
    EXPECT_EQ(same.shownHeight(0), 4 + 43);
    // A new completion: the bars move from their old heights.
    SparkBars next(week({2, 2}), first.targetHeights(), {});
    EXPECT_TRUE(next.isGrowing());
    EXPECT_EQ(next.shownHeight(0), 4 + 43);
    QTRY_VERIFY_WITH_TIMEOUT(!next.isGrowing(), 3000);
    EXPECT_EQ(next.shownHeight(0), 4 + 86);
}

TEST_F(SparkBarsTest, ReducedMotionDrawsTheBarsAtOnce)
{
    AppMotion::setReducedOverride(true);
    SparkBars bars(week({3, 0}), {}, {});
    EXPECT_FALSE(bars.isGrowing());
    EXPECT_EQ(bars.shownHeight(0), 4 + 86);
    EXPECT_EQ(SparkBars::barHeight(5, 0), 4) << "no completions at all: stubs, no division by zero";
}

} // namespace
} // namespace korvane::test

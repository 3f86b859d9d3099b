/*
 * Checks local date arithmetic around the two clock changes of a year, and the upper-casing of a
 * first letter. The expected values hold when the process runs in the Europe/Berlin time zone.
 */
#include "shared/util/capitalize_first.h"
#include "shared/util/local_date_time.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Europe/Berlin: 2024-03-31 02:00 → 03:00, 2024-10-27 03:00 → 02:00.
TEST(LocalDateTimeTest, MovesATimeTheClockSkipsForwardByTheGap)
{
    const QDateTime skipped = localDateTime(QDate(2024, 3, 31), QTime(2, 30));
    ASSERT_TRUE(skipped.isValid());
    EXPECT_EQ(skipped.date(), QDate(2024, 3, 31));
    EXPECT_EQ(skipped.time(), QTime(3, 30));
    // 03:30 at UTC+2 is 01:30 UTC, the same instant as the skipped 02:30 counted at the winter
    // offset of UTC+1.
    EXPECT_EQ(skipped.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));

    // The last minute before the gap and the first one after it exist, so they stay as they are.
    EXPECT_EQ(localDateTime(QDate(2024, 3, 31), QTime(1, 59)).time(), QTime(1, 59));
    EXPECT_EQ(localDateTime(QDate(2024, 3, 31), QTime(3, 0)).time(), QTime(3, 0));
    // 02:30 comes twice this night; the test accepts either instant, as it looks at the wall clock
    // alone.
    const QDateTime repeated = localDateTime(QDate(2024, 10, 27), QTime(2, 30));
    ASSERT_TRUE(repeated.isValid());
    EXPECT_EQ(repeated.time(), QTime(2, 30));
}

TEST(LocalDateTimeTest, AddsCalendarDaysKeepingTheWallClock)
{
    const QDateTime beforeSpring(QDate(2024, 3, 30), QTime(9, 0));
    EXPECT_EQ(addCalendarDays(beforeSpring, 1), QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    // From 09:00 to 09:00 over the spring change is 23 hours; adding 24 would land on 10:00.
    EXPECT_EQ(addCalendarDays(beforeSpring, 1).toMSecsSinceEpoch() - beforeSpring.toMSecsSinceEpoch(),
              23LL * 3600 * 1000);
    const QDateTime beforeAutumn(QDate(2024, 10, 26), QTime(0, 0));
    EXPECT_EQ(addCalendarDays(beforeAutumn, 2), QDateTime(QDate(2024, 10, 28), QTime(0, 0)));
    EXPECT_EQ(addCalendarDays(beforeAutumn.toUTC(), -1), QDateTime(QDate(2024, 10, 25), QTime(0, 0)));
}

TEST(CapitalizeFirstTest, UpperCasesOnlyTheFirstLetter)
{
    EXPECT_EQ(capitalizeFirst(QStringLiteral("понедельник, 6 мая")), QStringLiteral("Понедельник, 6 мая"));
    EXPECT_EQ(capitalizeFirst(QStringLiteral("ёлка")), QStringLiteral("Ёлка"));
    EXPECT_EQ(capitalizeFirst(QString()), QString());
    // The letters after the first keep their case.
    EXPECT_EQ(capitalizeFirst(QStringLiteral("мАЙ")), QStringLiteral("МАЙ"));
}

} // namespace
} // namespace korvane

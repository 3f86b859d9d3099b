/*
 * Checks the two inbox time labels against a fixed "now", so the results do not depend on the day
 * the test runs.
 */
#include "features/mentions/domain/inbox_time_label.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(InboxTimeLabelTest, TodayThisYearAndOtherYears)
{
    const QDateTime now(QDate(2026, 6, 10), QTime(18, 0));
    // Taken from QLocale and not spelled out, so the expectation follows the locale data of the Qt
    // in use.
    const QString march = QLocale(QLocale::Russian).monthName(3, QLocale::ShortFormat);
    struct Case { QDateTime at; QString mention; QString notification; };
    // The calendar day decides, not the hours passed: 23:59 on the 9th is only about 18 hours back
    // and still gets a date.
    const Case cases[] = {
        {QDateTime(QDate(2026, 6, 10), QTime(9, 5)), QStringLiteral("09:05"), QStringLiteral("09:05")},
        {QDateTime(QDate(2026, 3, 3), QTime(14, 20)), QStringLiteral("3 %1, 14:20").arg(march),
         QStringLiteral("3 %1").arg(march)},
        {QDateTime(QDate(2025, 3, 3), QTime(14, 20)), QStringLiteral("3 %1 2025").arg(march),
         QStringLiteral("3 %1 2025").arg(march)},
        {QDateTime(QDate(2026, 6, 9), QTime(23, 59)), QStringLiteral("9 %1, 23:59").arg(QLocale(QLocale::Russian).monthName(6, QLocale::ShortFormat)),
         QStringLiteral("9 %1").arg(QLocale(QLocale::Russian).monthName(6, QLocale::ShortFormat))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mentionTimeLabel(c.at, now), c.mention);
        EXPECT_EQ(notificationTimeLabel(c.at, now), c.notification);
    }
}

} // namespace
} // namespace korvane

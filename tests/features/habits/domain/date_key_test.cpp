/*
 * Checks that a calendar day becomes the integer yyyymmdd, for a QDate and a QDateTime alike, with
 * a moment counted on the day its own zone shows.
 */
#include "features/habits/domain/date_key.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The test environment runs in Europe/Berlin: clocks go forward on 31 March 2024
// and back on 27 October 2024.
TEST(DateKeyTest, LocalMidnightsAcrossDaylightSavingChangesGiveConsecutiveDays)
{
    struct Case
    {
        QDate first;
        QList<qint64> keys;
    };
    const QList<Case> cases{
        {QDate(2024, 3, 29), {20240329, 20240330, 20240331, 20240401, 20240402}},
        {QDate(2024, 10, 25), {20241025, 20241026, 20241027, 20241028, 20241029}},
        {QDate(2024, 12, 30), {20241230, 20241231, 20250101, 20250102, 20250103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        QList<qint64> keys;
        for (int day = 0; day < c.keys.size(); ++day) {
            // Days are added to the date, not as 24 hours to the moment: 27 October lasts 25
            // hours, so its midnight plus 24 hours would be 23:00 on the same day and repeat the
            // key.
            const QDateTime midnight(c.first.addDays(day), QTime(0, 0));
            keys << dateKeyFor(midnight);
            EXPECT_EQ(dateKeyFor(midnight.date()), keys.last());
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(DateKeyTest, ADateTimeCountsOnTheDayOfItsOwnZone)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case
    {
        QDateTime moment;
        qint64 key;
    };
    // 22:30 UTC on 26 October is 00:30 on the 27th in Berlin, so a conversion to local time would
    // give 20241027. The last two moments name no zone and are local time.
    const QList<Case> cases{
        // Already 1 January in Berlin, still 31 December in UTC.
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30), utc), 20261231},
        {QDateTime(QDate(2024, 10, 26), QTime(22, 30), utc), 20241026},
        {QDateTime(QDate(2024, 10, 26), QTime(22, 30), QTimeZone(QByteArrayLiteral("Asia/Tokyo"))), 20241026},
        {QDateTime(QDate(2024, 3, 31), QTime(23, 59)), 20240331},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 20270101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateKeyFor(c.moment), c.key) << c.moment.toString(Qt::ISODateWithMs).toStdString();
    // The year is not padded: 987 * 10000 + 1 * 100 + 5 = 9870105, seven digits.
    EXPECT_EQ(dateKeyFor(QDate(987, 1, 5)), 9870105);
}

} // namespace
} // namespace korvane

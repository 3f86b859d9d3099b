/*
 * Checks the small value types under the database: instants stored as milliseconds, new ids, and
 * column values that may be absent. Times go in from any time zone and come back as local time,
 * with values outside the allowed range refused.
 */
#include "database/converters/date_time_millis_converter.h"
#include "database/sqlite/database_error.h"
#include "database/uuid.h"
#include "database/value.h"
#include "support/qt_printers.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DateTimeMillisConverterTest, StoresTheInstantAndReadsLocalTime)
{
    // The expected 07:30 UTC holds only where local time is two hours ahead of UTC on this date,
    // so the test depends on the time zone the process runs in.
    const QDateTime local(QDate(2024, 3, 31), QTime(9, 30), Qt::LocalTime);
    const qint64 stored = DateTimeMillisConverter::toSql(local);
    EXPECT_EQ(stored, QDateTime(QDate(2024, 3, 31), QTime(7, 30), Qt::UTC).toMSecsSinceEpoch());
    const QDateTime read = DateTimeMillisConverter::fromSql(stored);
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read.time(), QTime(9, 30));
    EXPECT_EQ(read, local);
    // The same instant given in UTC stores the same number: the zone of the argument does not
    // matter.
    EXPECT_EQ(toSqlMillis(local.toUTC()), stored);
}

TEST(DateTimeMillisConverterTest, BeforeTheEpochAndAtTheRangeBounds)
{
    EXPECT_EQ(DateTimeMillisConverter::toSql(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)), -1);
    // Both bounds are themselves valid; the first value past either one throws.
    EXPECT_NO_THROW(DateTimeMillisConverter::fromSql(DateTimeMillisConverter::kMaxMillis));
    EXPECT_NO_THROW(DateTimeMillisConverter::fromSql(-DateTimeMillisConverter::kMaxMillis));
    EXPECT_THROW(DateTimeMillisConverter::fromSql(DateTimeMillisConverter::kMaxMillis + 1), DatabaseError);
    EXPECT_THROW(DateTimeMillisConverter::fromSql(-DateTimeMillisConverter::kMaxMillis - 1), DatabaseError);
}

TEST(DateTimeMillisConverterTest, TextFormIsLocalWithMilliseconds)
{
    // Seven milliseconds must be padded to ".007", and the UTC argument must be turned back into
    // local time.
    const QDateTime local(QDate(2024, 1, 5), QTime(9, 30, 0, 7), Qt::LocalTime);
    EXPECT_EQ(dateTimeText(local.toUTC()), QStringLiteral("2024-01-05 09:30:00.007"));
}

TEST(NewUuidTest, IsVersionFourInLowerCaseHex)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // A set drops duplicates, so 500 entries at the end mean that no id came twice.
    QSet<QString> seen;
    for (int i = 0; i < 500; ++i) {
        const QString id = newUuid();
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500);
}

TEST(ValueTest, HasThreeStates)
{
    const Value<QString> absent;
    const Value<QString> present(QStringLiteral("x"));
    const Value<QString> null = Value<QString>::null();
    EXPECT_FALSE(absent.isPresent());
    EXPECT_TRUE(present.isPresent());
    EXPECT_FALSE(present.isNull());
    EXPECT_TRUE(null.isPresent());
    EXPECT_TRUE(null.isNull());
    // A value set to null is present, so it must not compare equal to one that was never set.
    EXPECT_NE(absent, null);
}

} // namespace
} // namespace korvane

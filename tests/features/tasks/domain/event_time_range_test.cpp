#include "features/tasks/domain/event_time_range.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

QDateTime at(int day, int hour, int minute = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, 0, msec));
}

TEST(EventTimeRangeTest, ShowsTheTimesOfTimedOrBoundedEventsOnly)
{
    struct Case
    {
        const char* name;
        QDateTime start;
        std::optional<QDateTime> end;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases {
        { "start and end", at(6, 9), at(6, 10, 30), QStringLiteral("09:00 - 10:30") },
        { "all-day event", at(6, 0), std::nullopt, std::nullopt },
        { "from midnight to an end", at(6, 0), at(6, 18), QStringLiteral("00:00 - 18:00") },
        { "timed start alone", at(6, 9, 5), std::nullopt, QStringLiteral("09:05") },
        { "end before the start is ignored", at(6, 9), at(6, 8), QStringLiteral("09:00") },
        { "end equal to a midnight start", at(6, 0), at(6, 0), std::nullopt },
        { "a stray millisecond counts as a time", at(6, 0, 0, 500), std::nullopt, QStringLiteral("00:00") },
        { "over midnight", at(6, 23), at(7, 1), QStringLiteral("23:00 - 01:00") },
        { "UTC values shown in local time", at(6, 9).toUTC(), at(6, 10, 30).toUTC(),
          QStringLiteral("09:00 - 10:30") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatTimeRange(c.start, c.end), c.expected);
    }
}

} // namespace
} // namespace korvane

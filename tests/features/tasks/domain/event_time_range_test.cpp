/*
 * Checks the text formatTimeRange gives for an event's start and optional end. Rows are built with
 * atDay in local time, so the expected texts hold in whatever zone the tests run.
 */
#include "features/tasks/domain/event_time_range.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

QDateTime atDay(int day, int hour, int minute = 0, int msec = 0)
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
    // A start at exactly midnight without a later end reads as an all-day event and gives no text.
    // An end counts when it lies after the start: 09:00 to 08:00 shows "09:00" alone, while 23:00
    // to 01:00 the next day keeps both times, since whole date-times are compared.
    const std::vector<Case> cases {
        { "start and end", atDay(6, 9), atDay(6, 10, 30), QStringLiteral("09:00 - 10:30") },
        { "all-day event", atDay(6, 0), std::nullopt, std::nullopt },
        { "from midnight to an end", atDay(6, 0), atDay(6, 18), QStringLiteral("00:00 - 18:00") },
        { "timed start alone", atDay(6, 9, 5), std::nullopt, QStringLiteral("09:05") },
        { "end before the start is ignored", atDay(6, 9), atDay(6, 8), QStringLiteral("09:00") },
        { "end equal to a midnight start", atDay(6, 0), atDay(6, 0), std::nullopt },
        { "a stray millisecond counts as a time", atDay(6, 0, 0, 500), std::nullopt, QStringLiteral("00:00") },
        { "over midnight", atDay(6, 23), atDay(7, 1), QStringLiteral("23:00 - 01:00") },
        { "UTC values shown in local time", atDay(6, 9).toUTC(), atDay(6, 10, 30).toUTC(),
          QStringLiteral("09:00 - 10:30") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatTimeRange(c.start, c.end), c.expected);
    }
}

} // namespace
} // namespace korvane

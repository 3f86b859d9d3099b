/*
 * Checks what a task keeps when its due date is moved. One function merges the old time of day
 * into a new date that has none; the other moves the reminder by the same wall-clock distance as
 * the due date. Midnight stands for a date without a time, which is why so many cases use a bare
 * date. The daylight-saving cases depend on the local zone being Europe/Berlin.
 */
#include "features/tasks/domain/reschedule_carry_over.h"

#include "support/qt_printers.h"
#include "support/test_values.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::at;

// 2024-05-06 is a Monday.
TEST(RescheduleCarryOverTest, AMoveToADateWithoutTimeKeepsTheOldTimeOfDay)
{
    struct Case
    {
        const char* name;
        std::optional<QDateTime> newDue;
        std::optional<QDateTime> oldDue;
        std::optional<QDateTime> expected;
    };
    const QDateTime monday1430 = at(2024, 5, 6, 14, 30);
    // The old time is used only if the new date has none and the old one does. Whether there is a
    // time is decided on whole seconds: 00:00:00.500 counts as a bare date, while 00:00:07.500
    // counts as timed and carries over as 00:00:07.
    const std::vector<Case> cases {
        { "to a bare date", at(2024, 5, 8), monday1430, at(2024, 5, 8, 14, 30) },
        { "to a timed date", at(2024, 5, 8, 9), monday1430, at(2024, 5, 8, 9) },
        { "from a bare date", at(2024, 5, 8), at(2024, 5, 6), at(2024, 5, 8) },
        { "cleared", std::nullopt, monday1430, std::nullopt },
        { "first due date", at(2024, 5, 8), std::nullopt, at(2024, 5, 8) },
        { "old milliseconds alone are no time",
          at(2024, 5, 8), QDateTime(QDate(2024, 5, 6), QTime(0, 0, 0, 500)), at(2024, 5, 8) },
        { "old seconds count, milliseconds dropped",
          at(2024, 5, 8), QDateTime(QDate(2024, 5, 6), QTime(0, 0, 7, 500)),
          QDateTime(QDate(2024, 5, 8), QTime(0, 0, 7)) },
        { "onto the day summer time starts", at(2024, 3, 31), at(2024, 3, 29, 9), at(2024, 3, 31, 9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeRescheduledDueDate(c.newDue, c.oldDue), c.expected);
    }
}

TEST(RescheduleCarryOverTest, LeavesTheReminderAloneWhenThereIsNothingToMove)
{
    const QDateTime due = at(2024, 5, 6, 14, 30);
    const QDateTime reminder = at(2024, 5, 6, 13, 30);
    // The shift needs a new due date, an old due date and a reminder; with one of them missing the
    // result is not present, which differs from a present null.
    EXPECT_FALSE(shiftedReminderForReschedule(at(2024, 5, 8), due, std::nullopt).isPresent());
    EXPECT_FALSE(shiftedReminderForReschedule(at(2024, 5, 8), std::nullopt, reminder).isPresent());
    EXPECT_FALSE(shiftedReminderForReschedule(std::nullopt, due, reminder).isPresent());
    // A zero shift is also reported as not present, rather than as the unchanged reminder time.
    EXPECT_FALSE(shiftedReminderForReschedule(due, due, reminder).isPresent());
    // Same instant written in another zone is still no move.
    EXPECT_FALSE(shiftedReminderForReschedule(due.toUTC(), due, reminder).isPresent());
}

TEST(RescheduleCarryOverTest, MovesTheReminderWithTheDueDateOnTheWallClock)
{
    struct Case
    {
        const char* name;
        QDateTime newDue;
        QDateTime oldDue;
        QDateTime reminder;
        QDateTime expected;
    };
    // In the second case the due date moves from 6 May 14:30 to 8 May 09:00, which is 42 and a
    // half hours, so 13:30 on 6 May becomes 08:00 on 8 May. In the last case only 23 real hours
    // pass between the two due dates; adding a fixed 24 hours would put the reminder at 09:00
    // instead of 08:00.
    const std::vector<Case> cases {
        { "an hour before, two days on", at(2024, 5, 8, 14, 30), at(2024, 5, 6, 14, 30), at(2024, 5, 6, 13, 30),
          at(2024, 5, 8, 13, 30) },
        { "to an earlier time of day", at(2024, 5, 8, 9), at(2024, 5, 6, 14, 30), at(2024, 5, 6, 13, 30),
          at(2024, 5, 8, 8) },
        { "backwards", at(2024, 5, 1, 14, 30), at(2024, 5, 6, 14, 30), at(2024, 5, 6, 13, 30),
          at(2024, 5, 1, 13, 30) },
        // Europe/Berlin leaves summer time on 2024-10-27: the evening before stays 20:00.
        { "evening before, over the end of summer time", at(2024, 10, 28, 9), at(2024, 10, 26, 9),
          at(2024, 10, 25, 20), at(2024, 10, 27, 20) },
        { "an hour before, into summer time", at(2024, 3, 31, 9), at(2024, 3, 30, 9), at(2024, 3, 30, 8),
          at(2024, 3, 31, 8) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value<QDateTime> moved = shiftedReminderForReschedule(c.newDue, c.oldDue, c.reminder);
        // Both checks have to stop the test, since value() below is read only from a result that
        // is present and not null.
        ASSERT_TRUE(moved.isPresent());
        ASSERT_FALSE(moved.isNull());
        EXPECT_EQ(moved.value(), c.expected);
        // QDateTime equality compares instants, so the local clock time is checked separately.
        EXPECT_EQ(moved.value().toLocalTime().time(), c.expected.time());
    }
}

} // namespace
} // namespace korvane

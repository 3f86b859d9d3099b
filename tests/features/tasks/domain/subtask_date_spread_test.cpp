/*
 * Checks how a number of subtasks is laid out over a range of days, optionally without weekends.
 * The result holds one date per item in ascending order, and dates repeat when there are more
 * items than usable days.
 */
#include "features/tasks/domain/subtask_date_spread.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// May 2024: Monday the 6th to Sunday the 12th.
QDate may(int day)
{
    return QDate(2024, 5, day);
}

TEST(SubtaskDateSpreadTest, SpreadsItemsEvenlyFromTheFirstToTheLastUsableDay)
{
    struct Case
    {
        const char* name;
        int count;
        QDate first;
        QDate last;
        bool skipWeekends;
        QList<QDate> expected;
    };
    // The dates match position i * (days - 1) / (count - 1) with halves rounded up. Five items
    // over two days sit at 0, 0.25, 0.5, 0.75 and 1, so two fall on the first day and three on the
    // second. If skipping weekends leaves no day at all, the items land on the first day of the
    // range. A reversed range shrinks to its start, and a count of zero or less gives an empty
    // list.
    const std::vector<Case> cases {
        { "3 over Monday to Friday", 3, may(6), may(10), false, { may(6), may(8), may(10) } },
        { "5 over Monday and Tuesday", 5, may(6), may(7), false, { may(6), may(6), may(7), may(7), may(7) } },
        { "weekend only, skipping weekends", 3, may(11), may(12), true, { may(11), may(11), may(11) } },
        { "over a weekend, skipping it", 3, may(10), may(14), true, { may(10), may(13), may(14) } },
        { "over a weekend, keeping it", 3, may(10), may(14), false, { may(10), may(12), may(14) } },
        { "one item gets the first usable day", 1, may(11), may(14), true, { may(13) } },
        { "end before start counts as the start", 2, may(8), may(6), false, { may(8), may(8) } },
        { "no items", 0, may(6), may(10), false, {} },
        { "negative count", -2, may(6), may(10), false, {} },
        // Europe/Berlin leaves summer time on 27 October; every day still comes once.
        { "over a daylight-saving change", 5, QDate(2024, 10, 25), QDate(2024, 10, 29), false,
          { QDate(2024, 10, 25), QDate(2024, 10, 26), QDate(2024, 10, 27), QDate(2024, 10, 28),
            QDate(2024, 10, 29) } },
        { "into summer time", 3, QDate(2024, 3, 30), QDate(2024, 4, 1), false,
          { QDate(2024, 3, 30), QDate(2024, 3, 31), QDate(2024, 4, 1) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spreadSubtaskDates(c.count, c.first, c.last, c.skipWeekends), c.expected);
    }
}

} // namespace
} // namespace korvane

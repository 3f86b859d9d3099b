/*
 * Pins the date and time that upcomingReminderAt and tomorrowMidnight derive from a passed-in now.
 */
#include "features/shell/domain/reminder_preset.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ReminderPresetTest, NeverInThePastAndStepsByCalendarDays)
{
    const QTime six(18, 0);
    const QDateTime morning(QDate(2026, 3, 28), QTime(9, 0));
    EXPECT_EQ(upcomingReminderAt(morning, six), QDateTime(QDate(2026, 3, 28), six));
    const QDateTime evening(QDate(2026, 3, 28), QTime(19, 0));
    EXPECT_EQ(upcomingReminderAt(evening, six), QDateTime(QDate(2026, 3, 29), six));
    // A now equal to the preset counts as passed: 18:00 on the 28th gives 18:00 on the 29th.
    EXPECT_EQ(upcomingReminderAt(QDateTime(QDate(2026, 3, 28), six), six), QDateTime(QDate(2026, 3, 29), six));
    // Across the spring clock change the next day still starts at midnight.
    EXPECT_EQ(tomorrowMidnight(QDateTime(QDate(2026, 3, 28), QTime(23, 30))),
              QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
    // Where clocks change on 29 March, that day has 23 hours, so midnight plus 24 hours would give
    // 01:00.
    EXPECT_EQ(tomorrowMidnight(QDateTime(QDate(2026, 3, 29), QTime(12, 0))),
              QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
}

} // namespace
} // namespace korvane

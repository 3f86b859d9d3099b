/*
 * Checks the texts and colours shown for a habit: an amount, a reminder time, and a colour with
 * the accent as its fallback.
 */
#include "features/habits/presentation/habit_format.h"
#include "shared/theme/app_colors.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(HabitFormatTest, Values)
{
    // A whole number has no decimals. Others are rounded to one, after a comma, so 1.04 becomes
    // 1,0 and keeps its zero.
    const QList<std::pair<double, QString>> cases{{3.0, "3"}, {2.5, "2,5"}, {1.04, "1,0"}, {0.26, "0,3"}, {-1.5, "-1,5"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatHabitValue(value), text) << value;
}

TEST(HabitFormatTest, ReminderTimes)
{
    // Reminders are minutes after midnight: 540 / 60 = 9 gives 09:00.
    EXPECT_EQ(formatHabitReminder(std::nullopt), "Выкл");
    EXPECT_EQ(formatHabitReminder(540), "09:00");
    EXPECT_EQ(formatHabitReminder(5), "00:05");
    EXPECT_EQ(formatHabitReminder(1439), "23:59");
}

TEST(HabitFormatTest, ColoursFallBackToTheAccent)
{
    HabitRow habit;
    habit.color = QStringLiteral("#14B8A6");
    EXPECT_EQ(habitColorOf(habit), QColor(20, 184, 166));
    // Eight digits without # are read with the opacity first: FF, then 14 B8 A6, which is 20, 184,
    // 166.
    habit.color = QStringLiteral("FF14B8A6");
    EXPECT_EQ(habitColorOf(habit), QColor(20, 184, 166));
    for (const char* bad : {"", "#", "#зелёный"}) {
        habit.color = QString::fromUtf8(bad);
        EXPECT_EQ(habitColorOf(habit), AppColors::accent()) << bad;
    }
}

} // namespace
} // namespace korvane

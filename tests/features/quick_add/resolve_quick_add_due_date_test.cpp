#include "features/quick_add/quick_add_test_support.h"

#include "features/quick_add/domain/resolve_quick_add_due_date.h"

namespace korvane {
namespace {

using namespace quick_add_test;

TEST(ResolveQuickAddDueDate, TypedTimeAloneMovesOntoTheFormsDate)
{
    const ParseResult timeOnly = parseLine("Встреча в 18:00", wednesdayAfternoon());
    ASSERT_TRUE(timeOnly.timeOnly);
    const QDateTime nextMonday = at(2025, 3, 17);
    EXPECT_EQ(resolveQuickAddDueDate(timeOnly, nextMonday, true), at(2025, 3, 17, 18, 0));
    EXPECT_EQ(resolveQuickAddDueDate(timeOnly, at(2025, 3, 17, 9, 30), false), at(2025, 3, 17, 18, 0));
    // With no date in the form the parse's own date stands.
    EXPECT_EQ(resolveQuickAddDueDate(timeOnly, std::nullopt, false), at(2025, 3, 12, 18, 0));
    // On the day the clocks go back the time is still 18:00 local.
    EXPECT_EQ(resolveQuickAddDueDate(timeOnly, at(2025, 10, 26), true), at(2025, 10, 26, 18, 0));
}

TEST(ResolveQuickAddDueDate, LineWinsOnlyOverADateNotChosenByHand)
{
    const ParseResult withDate = parseLine("Отчёт завтра", wednesdayAfternoon());
    const ParseResult withoutDate = parseLine("Отчёт p1", wednesdayAfternoon());
    const QDateTime formDate = at(2025, 3, 20);

    EXPECT_EQ(resolveQuickAddDueDate(withDate, formDate, false), at(2025, 3, 13));
    EXPECT_EQ(resolveQuickAddDueDate(withoutDate, formDate, false), formDate);
    EXPECT_EQ(resolveQuickAddDueDate(std::nullopt, formDate, false), formDate);
    EXPECT_EQ(resolveQuickAddDueDate(withDate, formDate, true), formDate);
    // A due date cleared by hand stays cleared whatever the line says.
    EXPECT_EQ(resolveQuickAddDueDate(withDate, std::nullopt, true), std::nullopt);
    EXPECT_EQ(resolveQuickAddDueDate(std::nullopt, std::nullopt, true), std::nullopt);
}

} // namespace
} // namespace korvane

/*
 * Exercises the stored text form of recurrence rules and the weekday code lists inside it. Text is
 * parsed into a rule and compared field by field with one built through the constructor, then
 * rules are written out and parsed again. Damaged input never counts as a failure here: the tables
 * pin the fallback or limit that replaces a bad part. The weekday parser and formatter are also
 * checked alone, with Monday as 1 and Sunday as 7.
 */
#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/domain/recurrence_weekdays.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(RecurrenceRuleTest, ReadsStoredTextLeniently)
{
    struct Case
    {
        const char* text;
        RecurrenceRule expected;
    };
    // A bad part is replaced without discarding the good ones: "hourly:4" becomes daily but keeps
    // the 4. Numbers are pulled into range, so anchor -3 becomes 1 and 99999999999 becomes 31,
    // while interval 0 gives the default. The third part is read according to the unit:
    // "daily:2:15" ignores the 15, and "weekly:1:7" yields no weekdays because 7 is not a day
    // code.
    const std::vector<Case> cases {
        { "daily", RecurrenceRule(RecurrenceUnit::Daily) },
        { " Weekly:3 ", RecurrenceRule(RecurrenceUnit::Weekly, 3) },
        { "weekly:2:thu,MON", RecurrenceRule(RecurrenceUnit::Weekly, 2, std::nullopt, { 1, 4 }) },
        { "weekly:1:7", RecurrenceRule(RecurrenceUnit::Weekly) },
        { "monthly:1:31", RecurrenceRule(RecurrenceUnit::Monthly, 1, 31) },
        { "monthly:1:abc", RecurrenceRule(RecurrenceUnit::Monthly) },
        { "monthly:2:-3", RecurrenceRule(RecurrenceUnit::Monthly, 2, 1) },
        { "yearly:1:99999999999", RecurrenceRule(RecurrenceUnit::Yearly, 1, 31) },
        { "weekdays", RecurrenceRule(RecurrenceUnit::Weekdays) },
        { "hourly:4", RecurrenceRule(RecurrenceUnit::Daily, 4) },
        { "", RecurrenceRule(RecurrenceUnit::Daily) },
        { "daily:0", RecurrenceRule(RecurrenceUnit::Daily) },
        { "daily:1000000000000", RecurrenceRule(RecurrenceUnit::Daily, RecurrenceRule::kMaxInterval) },
        { "daily:2:15", RecurrenceRule(RecurrenceUnit::Daily, 2) },
        { "weekly :2: mon ", RecurrenceRule(RecurrenceUnit::Weekly, 2, std::nullopt, { 1 }) },
        { "\tMonthly : 3 :31", RecurrenceRule(RecurrenceUnit::Monthly, 3, 31) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecurrenceRule rule = RecurrenceRule::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(rule.unit(), c.expected.unit());
        EXPECT_EQ(rule.interval(), c.expected.interval());
        EXPECT_EQ(rule.anchorDay(), c.expected.anchorDay());
        EXPECT_EQ(rule.weekdays(), c.expected.weekdays());
    }
}

TEST(RecurrenceRuleTest, WritesTheFormsTheSystemStores)
{
    struct Case
    {
        RecurrenceRule rule;
        const char* expected;
    };
    // An interval of 1 is left out unless a third part follows it, because that part is found by
    // position: "daily", but "weekly:1:mon,thu". The weekdays form drops its interval altogether.
    const std::vector<Case> cases {
        { RecurrenceRule(RecurrenceUnit::Daily), "daily" },
        { RecurrenceRule(RecurrenceUnit::Daily, 3), "daily:3" },
        { RecurrenceRule(RecurrenceUnit::Weekdays, 4), "weekdays" },
        { RecurrenceRule(RecurrenceUnit::Weekly, 1, std::nullopt, { 4, 1 }), "weekly:1:mon,thu" },
        { RecurrenceRule(RecurrenceUnit::Weekly, 2), "weekly:2" },
        { RecurrenceRule(RecurrenceUnit::Monthly, 1, 31), "monthly:1:31" },
        { RecurrenceRule(RecurrenceUnit::Yearly, 2, 29), "yearly:2:29" },
        { RecurrenceRule(RecurrenceUnit::Monthly, 5000), "monthly:1000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.rule.toText(), QString::fromUtf8(c.expected));
        // What is written reads back as the same rule.
        EXPECT_EQ(RecurrenceRule::parse(c.rule.toText()).toText(), c.rule.toText());
    }
}

TEST(RecurrenceWeekdaysTest, ParsesCodesIntoSortedDistinctNumbers)
{
    // Case, spaces, repeats and unknown codes do not matter: sun gives 7, both mon entries give
    // one 1, and xx is skipped, leaving 1, 7.
    EXPECT_EQ(parseRecurrenceWeekdays(QStringLiteral("Sun, mon ,mon,xx")), QList<int>({ 1, 7 }));
    EXPECT_EQ(parseRecurrenceWeekdays(QStringLiteral("fri,tue,wed,sat,thu,sun,mon")),
              QList<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_TRUE(parseRecurrenceWeekdays(QString()).isEmpty());
    // Only the three-letter codes match, so neither a full day name nor a digit is accepted.
    EXPECT_TRUE(parseRecurrenceWeekdays(QStringLiteral("monday,1")).isEmpty());
}

TEST(RecurrenceWeekdaysTest, FormatsNumbersMondayFirstDroppingOthers)
{
    // Numbers outside 1 to 7 are dropped and the rest sorted, so 7, 1, 9 is written as mon,sun.
    EXPECT_EQ(formatRecurrenceWeekdays({ 7, 1, 9 }), QStringLiteral("mon,sun"));
    EXPECT_EQ(formatRecurrenceWeekdays({ 3, 3, 0, -1 }), QStringLiteral("wed"));
    EXPECT_EQ(formatRecurrenceWeekdays({}), QString());
}

} // namespace
} // namespace korvane

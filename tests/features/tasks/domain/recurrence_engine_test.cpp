/*
 * Specifies how a stored recurrence rule moves a due date forward. A rule is text of up to three
 * parts split by colons: a unit, an interval, and then a day of the month or a list of weekdays.
 * nextDueDate steps from the old due date until it is past now, working on local dates so that the
 * time of day survives clock changes. anchorRule prepares monthly and yearly rules beforehand by
 * storing the due day as the third part. Most tests feed tables to expectNextDueDates, and the
 * expected dates assume that the local zone is Europe/Berlin.
 */
#include "features/tasks/domain/recurrence_engine.h"

#include "support/qt_printers.h"
#include "support/test_values.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

using test::at;

// One call of nextDueDate: from is the current due date, now is the moment the result must lie
// after. Give expected in local time, because its wall clock is compared without conversion.
struct NextDueCase
{
    const char* name;
    QString rule;
    QDateTime from;
    QDateTime now;
    QDateTime expected;
};

// Comparing two QDateTime values compares instants, which would also accept a result expressed in
// another zone. The extra check on the local time of day makes a failure across a clock change
// easier to read.
void expectNextDueDates(const std::vector<NextDueCase>& cases)
{
    const RecurrenceEngine engine;
    for (const NextDueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime next = engine.nextDueDate(c.from, c.rule, c.now);
        EXPECT_EQ(next, c.expected);
        // Same instant is not enough: the wall clock must be the expected one too.
        EXPECT_EQ(next.toLocalTime().time(), c.expected.time());
    }
}

// 2024-05-06 is a Monday.
TEST(RecurrenceEngineTest, StepsByUnitAndInterval)
{
    const QDateTime mon = at(2024, 5, 6, 9);
    const QDateTime soon = at(2024, 5, 6, 10);
    // An interval that is zero, negative, not a number or too long for 64 bits counts as 1. An
    // unknown unit steps in days but keeps its interval, so "fortnightly:5" goes from 6 May to 11
    // May. Months carry into the year: 14 months after November 2024 is January 2026.
    expectNextDueDates({
        { "daily", QStringLiteral("daily"), mon, soon, at(2024, 5, 7, 9) },
        { "daily every 3", QStringLiteral("daily:3"), mon, soon, at(2024, 5, 9, 9) },
        { "weekly", QStringLiteral("weekly"), mon, soon, at(2024, 5, 13, 9) },
        { "weekly every 2", QStringLiteral("weekly:2"), mon, soon, at(2024, 5, 20, 9) },
        { "monthly", QStringLiteral("monthly"), mon, soon, at(2024, 6, 6, 9) },
        { "monthly over the year end", QStringLiteral("monthly:2"), at(2024, 11, 30, 9), at(2024, 11, 30, 10),
          at(2025, 1, 30, 9) },
        { "monthly over two year ends", QStringLiteral("monthly:14"), at(2024, 11, 15, 9), at(2024, 11, 15, 10),
          at(2026, 1, 15, 9) },
        { "yearly", QStringLiteral("yearly"), mon, soon, at(2025, 5, 6, 9) },
        { "yearly every 3", QStringLiteral("yearly:3"), mon, soon, at(2027, 5, 6, 9) },
        { "unit in capitals", QStringLiteral("  DAILY:2 "), mon, soon, at(2024, 5, 8, 9) },
        { "unknown unit steps a day", QStringLiteral("fortnightly:5"), mon, soon, at(2024, 5, 11, 9) },
        { "interval 0 steps once", QStringLiteral("daily:0"), mon, soon, at(2024, 5, 7, 9) },
        { "negative interval steps once", QStringLiteral("weekly:-2"), mon, soon, at(2024, 5, 13, 9) },
        { "interval of letters steps once", QStringLiteral("daily:abc"), mon, soon, at(2024, 5, 7, 9) },
        { "interval beyond 64 bits steps once", QStringLiteral("daily:99999999999999999999999"), mon, soon,
          at(2024, 5, 7, 9) },
        { "seconds and milliseconds kept", QStringLiteral("daily"),
          QDateTime(QDate(2024, 5, 6), QTime(9, 15, 42, 123)), soon,
          QDateTime(QDate(2024, 5, 7), QTime(9, 15, 42, 123)) },
    });
}

TEST(RecurrenceEngineTest, MonthAndYearStepsClampToTheMonthEndAndComeBackToTheAnchor)
{
    // The anchor is the wanted day of the month, cut to the length of the month it lands in. With
    // anchor 31 the dates run 31 January, 28 February, 31 March, because the wanted day comes from
    // the rule and not from the last due date. Without an anchor the due day itself is used, so
    // after 28 February the task stays on the 28th. An anchor outside the calendar is clamped: 0
    // becomes 1, and 40 becomes 30 in June.
    expectNextDueDates({
        { "anchored 31 Jan to 28 Feb", QStringLiteral("monthly:1:31"), at(2023, 1, 31, 10), at(2023, 1, 31, 11),
          at(2023, 2, 28, 10) },
        { "anchored 31 Jan to 29 Feb in a leap year", QStringLiteral("monthly:1:31"), at(2024, 1, 31, 10),
          at(2024, 1, 31, 11), at(2024, 2, 29, 10) },
        { "anchored back to 31 Mar", QStringLiteral("monthly:1:31"), at(2023, 2, 28, 10), at(2023, 2, 28, 11),
          at(2023, 3, 31, 10) },
        { "anchored 31 to 30 Apr", QStringLiteral("monthly:1:31"), at(2023, 3, 31, 10), at(2023, 3, 31, 11),
          at(2023, 4, 30, 10) },
        { "unanchored 31 Jan to 28 Feb", QStringLiteral("monthly"), at(2023, 1, 31, 10), at(2023, 1, 31, 11),
          at(2023, 2, 28, 10) },
        { "unanchored stays on the 28th", QStringLiteral("monthly"), at(2023, 2, 28, 10), at(2023, 2, 28, 11),
          at(2023, 3, 28, 10) },
        { "anchor 0 clamps to the 1st", QStringLiteral("monthly:1:0"), at(2024, 5, 15, 9), at(2024, 5, 15, 10),
          at(2024, 6, 1, 9) },
        { "anchor -3 clamps to the 1st", QStringLiteral("monthly:1:-3"), at(2024, 5, 15, 9), at(2024, 5, 15, 10),
          at(2024, 6, 1, 9) },
        { "anchor 40 clamps to the last day", QStringLiteral("monthly:1:40"), at(2024, 5, 15, 9),
          at(2024, 5, 15, 10), at(2024, 6, 30, 9) },
        { "anchor that is not a number is ignored", QStringLiteral("monthly:1:mon"), at(2024, 5, 15, 9),
          at(2024, 5, 15, 10), at(2024, 6, 15, 9) },
        { "yearly 29 Feb to 28 Feb", QStringLiteral("yearly:1:29"), at(2024, 2, 29, 8), at(2024, 2, 29, 9),
          at(2025, 2, 28, 8) },
        { "yearly stays 28 Feb in 2026", QStringLiteral("yearly:1:29"), at(2025, 2, 28, 8), at(2025, 2, 28, 9),
          at(2026, 2, 28, 8) },
        { "yearly back to 29 Feb in 2028", QStringLiteral("yearly:1:29"), at(2027, 2, 28, 8), at(2027, 2, 28, 9),
          at(2028, 2, 29, 8) },
        { "unanchored yearly from 29 Feb", QStringLiteral("yearly"), at(2024, 2, 29, 8), at(2024, 2, 29, 9),
          at(2025, 2, 28, 8) },
    });
}

TEST(RecurrenceEngineTest, WeekdayRulesSkipTheWeekendAndFollowChosenDays)
{
    // With chosen days, the interval applies when the week's list is used up. For
    // "weekly:2:mon,thu", Monday 6 May goes to Thursday 9 May in the same week, and that Thursday
    // goes to Monday 20 May, two weeks after the 6th. A list without a known day code falls back
    // to a plain weekly step, so "weekly:1:3" goes from 6 May to 13 May.
    expectNextDueDates({
        { "weekdays from Friday", QStringLiteral("weekdays"), at(2024, 5, 10, 9), at(2024, 5, 10, 10),
          at(2024, 5, 13, 9) },
        { "weekdays from Saturday", QStringLiteral("weekdays"), at(2024, 5, 11, 9), at(2024, 5, 11, 10),
          at(2024, 5, 13, 9) },
        { "weekdays from Monday", QStringLiteral("weekdays"), at(2024, 5, 6, 9), at(2024, 5, 6, 10),
          at(2024, 5, 7, 9) },
        { "weekdays ignores its interval", QStringLiteral("weekdays:5"), at(2024, 5, 6, 9), at(2024, 5, 6, 10),
          at(2024, 5, 7, 9) },
        { "every 2 weeks mon,thu: Monday to Thursday", QStringLiteral("weekly:2:mon,thu"), at(2024, 5, 6, 9),
          at(2024, 5, 6, 10), at(2024, 5, 9, 9) },
        { "every 2 weeks mon,thu: Thursday to Monday two weeks on", QStringLiteral("weekly:2:mon,thu"),
          at(2024, 5, 9, 9), at(2024, 5, 9, 10), at(2024, 5, 20, 9) },
        { "weekly mon,thu: Thursday to next Monday", QStringLiteral("weekly:1:mon,thu"), at(2024, 5, 9, 9),
          at(2024, 5, 9, 10), at(2024, 5, 13, 9) },
        { "from a day not chosen", QStringLiteral("weekly:2:mon,thu"), at(2024, 5, 7, 9), at(2024, 5, 7, 10),
          at(2024, 5, 9, 9) },
        { "every 3 weeks on Wednesday", QStringLiteral("weekly:3:wed"), at(2024, 5, 8, 9), at(2024, 5, 8, 10),
          at(2024, 5, 29, 9) },
        { "Sunday to Monday across the week", QStringLiteral("weekly:1:mon,sun"), at(2024, 5, 12, 9),
          at(2024, 5, 12, 10), at(2024, 5, 13, 9) },
        { "codes in capitals with spaces", QStringLiteral("Weekly:1: FRI , Tue"), at(2024, 5, 6, 9),
          at(2024, 5, 6, 10), at(2024, 5, 7, 9) },
        { "empty day list steps a week", QStringLiteral("weekly:1:"), at(2024, 5, 6, 9), at(2024, 5, 6, 10),
          at(2024, 5, 13, 9) },
        { "day list without codes steps a week", QStringLiteral("weekly:1:xx,yy"), at(2024, 5, 6, 9),
          at(2024, 5, 6, 10), at(2024, 5, 13, 9) },
        { "numeric third part steps a week", QStringLiteral("weekly:1:3"), at(2024, 5, 6, 9), at(2024, 5, 6, 10),
          at(2024, 5, 13, 9) },
    });
}

TEST(RecurrenceEngineTest, CatchesUpToTheFirstOccurrenceAfterNow)
{
    const QDate today(2024, 5, 10);
    // Due at 09:00 ten days before today, so the three rows that use it differ just in where now
    // stands relative to 09:00 today.
    const QDateTime tenDaysAgo(today.addDays(-10), QTime(9, 0));
    // The result must be strictly later than now, so an occurrence exactly at now is passed over.
    // At least one step is taken even when the due date is still ahead: 1 June goes to 2 June
    // although now is 1 May. Skipped occurrences keep the rhythm of the old due date; restarting
    // the count from now would lose the phase of "daily:3" or the right fortnight of "weekly:2".
    expectNextDueDates({
        { "before the due time today", QStringLiteral("daily"), tenDaysAgo, QDateTime(today, QTime(8, 0)),
          QDateTime(today, QTime(9, 0)) },
        { "exactly at the due time", QStringLiteral("daily"), tenDaysAgo, QDateTime(today, QTime(9, 0)),
          QDateTime(today.addDays(1), QTime(9, 0)) },
        { "after the due time today", QStringLiteral("daily"), tenDaysAgo, QDateTime(today, QTime(10, 0)),
          QDateTime(today.addDays(1), QTime(9, 0)) },
        { "due in the future still steps once", QStringLiteral("daily"), at(2024, 6, 1, 9), at(2024, 5, 1, 9),
          at(2024, 6, 2, 9) },
        // 1590 days after 2020-01-01 is 2024-05-09; the next multiple of 3 is 2024-05-12.
        { "years overdue keeps the phase of the interval", QStringLiteral("daily:3"), at(2020, 1, 1, 9),
          at(2024, 5, 10, 10), at(2024, 5, 12, 9) },
        // 2024-05-06 is 9 fortnights after 2024-01-01.
        { "weeks overdue keeps the fortnight", QStringLiteral("weekly:2"), at(2024, 1, 1, 9), at(2024, 5, 8, 12),
          at(2024, 5, 20, 9) },
        { "weeks overdue on chosen days keeps the fortnight", QStringLiteral("weekly:2:mon,thu"), at(2024, 1, 1, 9),
          at(2024, 5, 8, 12), at(2024, 5, 9, 9) },
        { "weekdays overdue lands on a working day", QStringLiteral("weekdays"), at(2023, 1, 2, 9),
          at(2024, 5, 10, 10), at(2024, 5, 13, 9) },
        { "centuries overdue", QStringLiteral("daily"), at(1024, 3, 1, 9), at(2024, 5, 10, 10), at(2024, 5, 11, 9) },
    });
}

// Europe/Berlin: summer time starts 2024-03-31 02:00 and ends 2024-10-27 03:00.
TEST(RecurrenceEngineTest, KeepsTheWallClockAcrossDaylightSavingChanges)
{
    // A step of one day is not always 24 hours. From 30 March 09:00 to 31 March 09:00 is 23 hours
    // in Berlin, so adding 24 hours would give 10:00. In October the day has 25 hours, and the
    // same sum would give 08:00. Dates must therefore move on the calendar, with the time of day
    // set again afterwards.
    expectNextDueDates({
        { "daily into summer time", QStringLiteral("daily"), at(2024, 3, 30, 9), at(2024, 3, 30, 10),
          at(2024, 3, 31, 9) },
        { "daily out of summer time", QStringLiteral("daily"), at(2024, 10, 26, 9), at(2024, 10, 26, 10),
          at(2024, 10, 27, 9) },
        { "daily catching up over the change", QStringLiteral("daily"), at(2024, 3, 20, 9), at(2024, 4, 5, 12),
          at(2024, 4, 6, 9) },
        { "weekly over the change", QStringLiteral("weekly"), at(2024, 3, 25, 9), at(2024, 3, 25, 10),
          at(2024, 4, 1, 9) },
        { "weekdays over the change", QStringLiteral("weekdays"), at(2024, 10, 25, 9), at(2024, 10, 25, 10),
          at(2024, 10, 28, 9) },
        { "chosen weekdays over the change", QStringLiteral("weekly:1:sun"), at(2024, 3, 24, 23, 30),
          at(2024, 3, 25, 0), at(2024, 3, 31, 23, 30) },
        { "monthly over the change", QStringLiteral("monthly"), at(2024, 3, 15, 9), at(2024, 3, 15, 10),
          at(2024, 4, 15, 9) },
        { "midnight stays midnight", QStringLiteral("daily"), at(2024, 3, 30, 0), at(2024, 3, 30, 10),
          at(2024, 3, 31, 0) },
    });
}

TEST(RecurrenceEngineTest, ATimeTheClockSkipsMovesForwardByTheGap)
{
    const RecurrenceEngine engine;
    // On 31 March the clock jumps from 02:00 to 03:00, so 02:30 does not exist that day. The
    // missing hour is added, which makes it 03:30.
    const QDateTime next = engine.nextDueDate(at(2024, 3, 30, 2, 30), QStringLiteral("daily"), at(2024, 3, 30, 3));
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next.date(), QDate(2024, 3, 31));
    EXPECT_EQ(next.time(), QTime(3, 30));
    // The day after, the task is back at its own time.
    const QDateTime dayAfter = engine.nextDueDate(at(2024, 3, 30, 2, 30), QStringLiteral("daily"), next);
    // The call above passes the original due date again, with the shifted result as now. That
    // keeps 02:30 as the time of day, and the first occurrence after 31 March 03:30 is 1 April
    // 02:30.
    EXPECT_EQ(dayAfter, at(2024, 4, 1, 2, 30));
}

TEST(RecurrenceEngineTest, HugeStoredIntervalsAreCappedInsteadOfOverflowing)
{
    const QDateTime from = at(2024, 5, 6, 9);
    const QDateTime now = at(2024, 5, 6, 10);
    // Intervals that fit in 64 bits are capped at 1000 units, unlike longer digit strings, which
    // count as 1. So weekly moves 7000 days, and monthly moves 1000 months, which is 83 years and
    // 4 months, from May 2024 to September 2107. The row with a chosen Monday still lands on one,
    // since 7000 days are whole weeks.
    expectNextDueDates({
        { "daily", QStringLiteral("daily:1000000000000"), from, now, QDateTime(QDate(2024, 5, 6).addDays(1000), QTime(9, 0)) },
        { "weekly", QStringLiteral("weekly:1000000000000"), from, now,
          QDateTime(QDate(2024, 5, 6).addDays(7000), QTime(9, 0)) },
        { "monthly", QStringLiteral("monthly:1000000000000"), from, now, at(2107, 9, 6, 9) },
        { "yearly", QStringLiteral("yearly:9223372036854775807"), from, now, at(3024, 5, 6, 9) },
        { "weekly days", QStringLiteral("weekly:1000000000000:mon"), from, now,
          QDateTime(QDate(2024, 5, 6).addDays(7000), QTime(9, 0)) },
    });
}

// Either argument can be the invalid one, and the result is then an invalid QDateTime, not an
// exception. A caller has to check isValid() before storing it as the new due date.
TEST(RecurrenceEngineTest, InvalidDatesGiveAnInvalidResultInsteadOfLooping)
{
    const RecurrenceEngine engine;
    EXPECT_FALSE(engine.nextDueDate(QDateTime(), QStringLiteral("daily"), at(2024, 5, 6)).isValid());
    EXPECT_FALSE(engine.nextDueDate(at(2024, 5, 6), QStringLiteral("daily"), QDateTime()).isValid());
}

TEST(RecurrenceEngineTest, ReadsAUtcDueDateInLocalTime)
{
    // 2024-01-31 23:30 UTC is 1 February 00:30 in Berlin.
    const QDateTime from(QDate(2024, 1, 31), QTime(23, 30), Qt::UTC);
    // Now is 01:00 local time, half an hour after the due instant, so a single month step is
    // enough: 1 February 00:30 goes to 1 March 00:30.
    const QDateTime next = RecurrenceEngine().nextDueDate(from, QStringLiteral("monthly"), at(2024, 2, 1, 1));
    EXPECT_EQ(next, at(2024, 3, 1, 0, 30));
}

// Storing the due day is what lets a task on the 31st return there after a short month. A rule
// without a value and a rule with empty text are different inputs, and both come back as they
// were.
TEST(RecurrenceEngineTest, AnchorsPlainMonthlyAndYearlyRulesToTheDueDay)
{
    struct Case
    {
        const char* name;
        std::optional<QString> rule;
        std::optional<QDateTime> due;
        std::optional<QString> expected;
    };
    const QDateTime due15 = at(2024, 5, 15, 9);
    // A rule that gets an anchor is rewritten in lower case without blanks: " MONTHLY:3 " due on
    // the 7th becomes "monthly:3:7". Rules that need no anchor, or already have one, come back
    // character for character, blanks included. The day is read in local time, so 31 January 23:30
    // UTC gives 1, the Berlin date, and not 31.
    const std::vector<Case> cases {
        { "no rule", std::nullopt, due15, std::nullopt },
        { "empty rule", QString(), due15, QString() },
        { "blank rule kept as it is", QStringLiteral("  "), due15, QStringLiteral("  ") },
        { "no due date", QStringLiteral("monthly"), std::nullopt, QStringLiteral("monthly") },
        { "monthly on the 15th", QStringLiteral("Monthly"), due15, QStringLiteral("monthly:1:15") },
        { "monthly on the 31st", QStringLiteral("monthly"), at(2024, 1, 31), QStringLiteral("monthly:1:31") },
        { "yearly every 2 on 29 Feb", QStringLiteral("yearly:2"), at(2024, 2, 29), QStringLiteral("yearly:2:29") },
        { "interval kept as written", QStringLiteral(" MONTHLY:3 "), at(2024, 5, 7), QStringLiteral("monthly:3:7") },
        { "empty interval reads as 1", QStringLiteral("monthly:"), due15, QStringLiteral("monthly:1:15") },
        { "already anchored", QStringLiteral("monthly:1:5"), due15, QStringLiteral("monthly:1:5") },
        { "blanks around the parts", QStringLiteral("monthly : 2"), due15, QStringLiteral("monthly:2:15") },
        { "already anchored, with blanks", QStringLiteral("yearly :1: 5"), due15, QStringLiteral("yearly :1: 5") },
        { "weekly unchanged, not lower-cased", QStringLiteral("Weekly"), due15, QStringLiteral("Weekly") },
        { "daily unchanged", QStringLiteral("daily:2"), due15, QStringLiteral("daily:2") },
        { "local day of a UTC value", QStringLiteral("monthly"), QDateTime(QDate(2024, 1, 31), QTime(23, 30), Qt::UTC),
          QStringLiteral("monthly:1:1") },
    };
    const RecurrenceEngine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.anchorRule(c.rule, c.due), c.expected);
    }
}

} // namespace
} // namespace korvane

/*
 * Checks how a repeat phrase inside a typed line turns into a rule string and a first due date.
 * Most tests pass whole lines through expectParses with one fixed "now", so the title left over,
 * the rule and the date are compared together. A phrase that isn't accepted has to stay in the
 * title word for word. The last test calls firstWeeklyOccurrence directly, with no parser in
 * between.
 */
#include "features/quick_add/quick_add_test_support.h"

#include "features/quick_add/domain/quick_add_recurrence_phrases.h"

namespace korvane {
namespace {

using namespace Qt::StringLiterals;
using namespace quick_add_test;

// Fields not named here keep their defaults, so a row built this way expects the line to give a
// due date and a rule but no due time, deadline or reminder.
ParseResult repeating(const char* title, const char* rule, QDate firstDue)
{
    return ParseResult{.title = QString::fromUtf8(title),
                       .dueDate = firstDue.startOfDay(),
                       .recurrenceRule = QString::fromUtf8(rule)};
}

// Today is Wednesday 12 March 2025; with no date typed a rule starts today, or on
// the first of its weekdays from today on.
TEST(QuickAddRecurrence, CountedIntervals)
{
    // Must be the same day as wednesdayAfternoon(), since the parser takes "today" from there.
    const QDate today(2025, 3, 12);
    // An interval of one is written without a number, so "каждый 1 месяц" gives "monthly" and not
    // "monthly:1". Hexadecimal counts are read too: 0x0A is 10. A count of zero is no interval,
    // and the phrase stays in the title.
    expectParses(wednesdayAfternoon(), {
        {"Полив каждые 2 недели", repeating("Полив", "weekly:2", today)},
        {"Run every 3 days", repeating("Run", "daily:3", today)},
        {"Отчёт каждый 1 месяц", repeating("Отчёт", "monthly", today)},
        {"Report every 1 week", repeating("Report", "weekly", today)},
        {"Налог КАЖДЫЕ 2 ГОДА", repeating("Налог", "yearly:2", today)},
        {"Полив каждые 0x0A дней", repeating("Полив", "daily:10", today)},
        {"Полив каждые 9999 дней", repeating("Полив", "daily:9999", today)},
        {"Отчёт каждые 0 дней", {.title = u"Отчёт каждые 0 дней"_s}},
    });
}

TEST(QuickAddRecurrence, HugeIntervalsAreNoRecurrence)
{
    // 10000 is one more than the 9999 accepted above. The other two counts overflow 32 and 64
    // bits, so a reader that wrapped or cut them could end up with a small number that looks
    // valid.
    expectParses(wednesdayAfternoon(), {
        {"Полив каждые 1000000000000 недель", {.title = u"Полив каждые 1000000000000 недель"_s}},
        {"Полив каждые 10000 дней", {.title = u"Полив каждые 10000 дней"_s}},
        {"Полив every 0xFFFFFFFFFFFFFFFFFFFFFFFF weeks", {.title = u"Полив every 0xFFFFFFFFFFFFFFFFFFFFFFFF weeks"_s}},
    });
}

TEST(QuickAddRecurrence, WeekdayLists)
{
    // A list may start today: "пн ср пт" begins on Wednesday the 12th, while Monday alone waits
    // until the 17th. A repeated day is written once. In the last row the rule first gives the
    // 17th, then "средам" replaces it with the 19th, because a day word that names today's weekday
    // means a week from now.
    expectParses(wednesdayAfternoon(), {
        {"Спорт по понедельникам", repeating("Спорт", "weekly:1:mon", QDate(2025, 3, 17))},
        {"Спорт по пн ср пт", repeating("Спорт", "weekly:1:mon,wed,fri", QDate(2025, 3, 12))},
        {"Спорт каждый пн, ср", repeating("Спорт", "weekly:1:mon,wed", QDate(2025, 3, 12))},
        {"Спорт Каждую Пятницу", repeating("Спорт", "weekly:1:fri", QDate(2025, 3, 14))},
        {"Gym every monday", repeating("Gym", "weekly:1:mon", QDate(2025, 3, 17))},
        {"Gym every sat sun sat", repeating("Gym", "weekly:1:sat,sun", QDate(2025, 3, 15))},
        // "и" ends the list; "средам" is then read as a day word.
        {"Встреча по понедельникам и средам", {.title = u"Встреча и"_s,
                                                .dueDate = at(2025, 3, 19),
                                                .recurrenceRule = u"weekly:1:mon"_s}},
    });
}

TEST(QuickAddRecurrence, FixedPhrases)
{
    // A Wednesday is a working day, so the "weekdays" rules start today as well.
    const QDate today(2025, 3, 12);
    expectParses(wednesdayAfternoon(), {
        {"Зарядка каждый день", repeating("Зарядка", "daily", today)},
        {"Зарядка каждый будний день", repeating("Зарядка", "weekdays", today)},
        {"Отчёт каждую неделю", repeating("Отчёт", "weekly", today)},
        {"Отчёт каждый месяц", repeating("Отчёт", "monthly", today)},
        {"Отчёт каждый год", repeating("Отчёт", "yearly", today)},
        {"Report every weekday", repeating("Report", "weekdays", today)},
        {"Report every weekdays", repeating("Report", "weekdays", today)},
        {"Report every day", repeating("Report", "daily", today)},
        {"Report Every Month", repeating("Report", "monthly", today)},
        {"Отчёт каждый день каждую неделю", repeating("Отчёт", "weekly", today)}, // the later phrase wins
        {"Отчёт каждый вечер", {.title = u"Отчёт каждый вечер"_s}},
    });
}

TEST(QuickAddRecurrence, RunsOfBareWeekdays)
{
    // Two or more weekdays in a row make a rule without "every", sorted into week order with
    // repeats dropped: "ср пн ср" becomes mon,wed. In the last row Monday and Tuesday form the
    // rule, then "чт" sets the 13th and "пт" replaces it with the 14th.
    expectParses(wednesdayAfternoon(), {
        {"Спорт пн ср", repeating("Спорт", "weekly:1:mon,wed", QDate(2025, 3, 12))},
        {"Бег ср пн ср", repeating("Бег", "weekly:1:mon,wed", QDate(2025, 3, 12))},
        {"Gym monday friday", repeating("Gym", "weekly:1:mon,fri", QDate(2025, 3, 14))},
        // With a rule already set each weekday word in turn replaces the due date.
        {"Спорт каждый день пн ср", repeating("Спорт", "daily", QDate(2025, 3, 19))},
        // Only the first run becomes a rule; a later run is read word by word.
        {"Спорт пн вт и чт пт", repeating("Спорт и", "weekly:1:mon,tue", QDate(2025, 3, 14))},
    });
}

TEST(QuickAddRecurrence, RuleWithATypedDateKeepsTheDate)
{
    // The rule alone would start on Monday the 17th. The typed 20 March is a Thursday and is kept,
    // although the rule never falls on that day.
    expectParses(wednesdayAfternoon(), {
        {"Отчёт каждый понедельник 20 марта",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 20), .recurrenceRule = u"weekly:1:mon"_s}},
    });
}

TEST(QuickAddRecurrence, FirstWeeklyOccurrence)
{
    // The search includes the given day, ignores case and takes no account of the interval:
    // "WEEKLY:2:wed,fri" gives the same Wednesday. A rule with no readable weekday has no answer.
    // The October case starts on a Saturday; 48 hours after its midnight is only 23:00 on Sunday,
    // so counting in hours would miss Monday.
    const QDate wednesday(2025, 3, 12);
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"weekly:1:mon"_s, wednesday), QDate(2025, 3, 17));
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"WEEKLY:2:wed,fri"_s, wednesday), wednesday);
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"weekly:1:tue"_s, wednesday), QDate(2025, 3, 18));
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"weekly:1:xx"_s, wednesday), std::nullopt);
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"weekly:2"_s, wednesday), std::nullopt);
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"daily"_s, wednesday), std::nullopt);
    // Across the autumn clock change the result is still a calendar date.
    EXPECT_EQ(QuickAddRecurrencePhrases::firstWeeklyOccurrence(u"weekly:1:mon"_s, QDate(2025, 10, 25)),
              QDate(2025, 10, 27));
}

} // namespace
} // namespace korvane

/*
 * Checks the phrases that carry a time: counts from now, deadlines after "до" or "by", and
 * reminders. Each row gives a typed line and the full result expected, so a phrase that is
 * understood must leave the title and one that isn't must stay there. A clock time with no later
 * date beside it means its next occurrence, which is why many expected values depend on "now"
 * being 14:00.
 */
#include "features/quick_add/quick_add_test_support.h"

namespace korvane {
namespace {

using namespace Qt::StringLiterals;
using namespace quick_add_test;

// Today is Wednesday 12 March 2025, 14:00.
TEST(QuickAddRelativeTime, CountsOfHoursAndMinutesFromNow)
{
    // Date and time come from the same moment, so a row can't expect two that disagree.
    const auto call = [](QDateTime due) {
        return ParseResult{.title = u"Позвонить"_s, .dueDate = due, .dueTime = due.time()};
    };
    // The count is added to the full "now", so it can pass midnight: 14:00 plus 12 hours is 02:00
    // on the 13th, and the due date moves with it.
    expectParses(wednesdayAfternoon(), {
        {"Позвонить через 2 часа", call(at(2025, 3, 12, 16, 0))},
        {"Позвонить через 90 минут", call(at(2025, 3, 12, 15, 30))},
        {"Позвонить in 1 hour", call(at(2025, 3, 12, 15, 0))},
        {"Позвонить in 45 mins", call(at(2025, 3, 12, 14, 45))},
        {"Позвонить через 12 часов", call(at(2025, 3, 13, 2, 0))},
        // "мин" and "ч" are no units here, and days are read later as a date.
        {"Позвонить через 30 мин", {.title = u"Позвонить через 30 мин"_s}},
        {"Позвонить через 2 ч", {.title = u"Позвонить через 2 ч"_s}},
    });
    // Seconds of "now" are dropped from the due time.
    const ParseResult result = parseLine("Позвонить через 2 часа", QDateTime(QDate(2025, 3, 12), QTime(14, 0, 42)));
    // 14:00:42 plus two hours would be 16:00:42; the expected value has no seconds.
    EXPECT_EQ(result.dueDate, at(2025, 3, 12, 16, 0));
}

TEST(QuickAddDeadline, DateAndOrTimeAfterDoOrBy)
{
    const auto report = [](QDateTime deadline) { return ParseResult{.title = u"Отчёт"_s, .deadline = deadline}; };
    // A time already past moves to tomorrow, even next to "сегодня": at 14:00, "до 9:00" means the
    // 13th, while "до 18:00" is still today. Date and time may come in either order, and a date
    // alone means its midnight. In "в 18:00 через неделю" the week moves the 12th to the 19th and
    // the time is then set on that day. When neither a date nor a time follows, "до" stays in the
    // title.
    expectParses(wednesdayAfternoon(), {
        {"Отчёт до 18:00", report(at(2025, 3, 12, 18, 0))},
        {"Отчёт до 9:00", report(at(2025, 3, 13, 9, 0))},
        {"Отчёт до сегодня 9:00", report(at(2025, 3, 13, 9, 0))},
        {"Отчёт до пятницы 18:00", report(at(2025, 3, 14, 18, 0))},
        {"Отчёт до 18:00 пятницы", report(at(2025, 3, 14, 18, 0))},
        {"Отчёт до пятницы", report(at(2025, 3, 14))},
        {"Отчёт до пятницы вечером", report(at(2025, 3, 14, 19, 0))},
        {"Отчёт до 20 мая в 10:00", report(at(2025, 5, 20, 10, 0))},
        {"Отчёт до 2025-04-01 at 10:00", report(at(2025, 4, 1, 10, 0))},
        {"Отчёт до 25.12", report(at(2025, 12, 25))},
        {"Отчёт до через 3 дня", report(at(2025, 3, 15))},
        {"Отчёт до в 18:00 через неделю", report(at(2025, 3, 19, 18, 0))},
        {"Отчёт до 18:00 завтра", report(at(2025, 3, 13, 18, 0))},
        {"Отчёт ДО Завтра, 10:30", report(at(2025, 3, 13, 10, 30))},
        {"Report by tomorrow at 10:30", {.title = u"Report"_s, .deadline = at(2025, 3, 13, 10, 30)}},
        {"Отчёт до пятницы до понедельника", report(at(2025, 3, 17))}, // the later one wins
        {"Отчёт до в", {.title = u"Отчёт до в"_s}},
        {"Отчёт до обеда", {.title = u"Отчёт до обеда"_s}},
    });
}

TEST(QuickAddReminder, OffsetsCountBackFromTheirTarget)
{
    // A target without a time counts from its midnight: two hours before Friday the 14th is 22:00
    // on the 13th. A missing number means one, as in "за час". The result may lie before "now": a
    // week before 13 March is 6 March, and it is kept. With no date to count from, the phrase
    // still leaves the title but sets nothing, whereas a count of zero or one too large leaves it
    // in the title.
    expectParses(wednesdayAfternoon(), {
        {"Отчёт до пятницы напомни за 2 часа до дедлайна",
         {.title = u"Отчёт"_s, .deadline = at(2025, 3, 14), .reminderAt = at(2025, 3, 13, 22, 0)}},
        {"Отчёт завтра 10:00 remind 2 hours before",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 10, 0), .dueTime = QTime(10, 0), .reminderAt = at(2025, 3, 13, 8, 0)}},
        {"Отчёт завтра напомни за 15 минут до срока",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13), .reminderAt = at(2025, 3, 12, 23, 45)}},
        {"Отчёт завтра 18:00 напомни за сутки",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 18, 0), .dueTime = QTime(18, 0), .reminderAt = at(2025, 3, 12, 18, 0)}},
        {"Отчёт завтра 18:00 remind before 1 week",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 18, 0), .dueTime = QTime(18, 0), .reminderAt = at(2025, 3, 6, 18, 0)}},
        {"Отчёт завтра 18:00 напомнить 3 мин",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 18, 0), .dueTime = QTime(18, 0), .reminderAt = at(2025, 3, 13, 17, 57)}},
        // Due target with both dates: the due date; deadline target with both: the deadline.
        {"Отчёт завтра 18:00 до пятницы напомни за час",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 18, 0), .dueTime = QTime(18, 0),
          .deadline = at(2025, 3, 14), .reminderAt = at(2025, 3, 13, 17, 0)}},
        {"Отчёт завтра 18:00 до пятницы напомни за час дедлайна",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 18, 0), .dueTime = QTime(18, 0),
          .deadline = at(2025, 3, 14), .reminderAt = at(2025, 3, 13, 23, 0)}},
        // Each target falls back to the other date.
        {"Отчёт до пятницы напомни за 2 часа",
         {.title = u"Отчёт"_s, .deadline = at(2025, 3, 14), .reminderAt = at(2025, 3, 13, 22, 0)}},
        {"Отчёт завтра 10:00 напомни за час до дедлайна",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13, 10, 0), .dueTime = QTime(10, 0), .reminderAt = at(2025, 3, 13, 9, 0)}},
        // With no date at all there is nothing to count back from.
        {"Отчёт напомни за час", {.title = u"Отчёт"_s}},
        // "до обеда" is no deadline and stays.
        {"Обед завтра 13:00 напомни за час до обеда",
         {.title = u"Обед до обеда"_s, .dueDate = at(2025, 3, 13, 13, 0), .dueTime = QTime(13, 0), .reminderAt = at(2025, 3, 13, 12, 0)}},
        {"Отчёт завтра напомни за 0 минут", {.title = u"Отчёт напомни за 0 минут"_s, .dueDate = at(2025, 3, 13)}},
        {"Отчёт завтра напомни за 99999999999 минут",
         {.title = u"Отчёт напомни за 99999999999 минут"_s, .dueDate = at(2025, 3, 13)}},
    });
}

TEST(QuickAddReminder, DateAndTimeOfItsOwn)
{
    // Here the reminder needs no due date or deadline. At 14:00 "вечером" is still today at 19:00,
    // but 10:00 has passed and moves to the 13th. A weekday alone gives midnight. In the row with
    // both kinds the offset would give 23:00 on the 12th, an hour before the due date's midnight;
    // the typed 9:00 replaces it.
    expectParses(wednesdayAfternoon(), {
        {"Позвонить напомни завтра в 9:00", {.title = u"Позвонить"_s, .reminderAt = at(2025, 3, 13, 9, 0)}},
        {"Позвонить напомни вечером", {.title = u"Позвонить"_s, .reminderAt = at(2025, 3, 12, 19, 0)}},
        {"Позвонить НАПОМНИТЬ 10:00", {.title = u"Позвонить"_s, .reminderAt = at(2025, 3, 13, 10, 0)}},
        {"Позвонить remind next mon", {.title = u"Позвонить"_s, .reminderAt = at(2025, 3, 17)}},
        // An absolute reminder wins over an offset, whichever comes first.
        {"Отчёт завтра напомни за час напомни 9:00",
         {.title = u"Отчёт"_s, .dueDate = at(2025, 3, 13), .reminderAt = at(2025, 3, 13, 9, 0)}},
        {"Позвонить напомни", {.title = u"Позвонить напомни"_s}},
    });
}

// Both times have passed by 20:00 and must move on by one calendar day. The night of 26 October is
// an hour longer, so adding 24 hours to 09:00 on the 25th would give 08:00 instead of 09:00.
TEST(QuickAddReminder, ClockTimeAfterTodayMovesToTheNextCalendarDay)
{
    // 20:00 CEST on the day before the autumn change: tomorrow 09:00 is 25 hours away.
    expectParses(at(2025, 10, 25, 20, 0), {
        {"Позвонить напомни 9:00", {.title = u"Позвонить"_s, .reminderAt = at(2025, 10, 26, 9, 0)}},
        {"Отчёт до 18:00", {.title = u"Отчёт"_s, .deadline = at(2025, 10, 26, 18, 0)}},
    });
}

} // namespace
} // namespace korvane

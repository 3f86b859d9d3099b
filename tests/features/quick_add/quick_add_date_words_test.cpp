/*
 * Checks how dates and times typed in a quick add line become a due date, with the words that were
 * understood removed from the title. Most tests hand expectParses a fixed "now" and pairs of line
 * and full ParseResult, so an unexpected field fails as well as a wrong date. The usual "now" is
 * Wednesday 12 March 2025 at 14:00. The clock-change cases rely on a Central European local zone,
 * and the last test calls the date arithmetic directly.
 */
#include "features/quick_add/quick_add_test_support.h"

#include "features/quick_add/domain/quick_add_date_words.h"

namespace korvane {
namespace {

using namespace Qt::StringLiterals;
using namespace quick_add_test;

// Pass 4: clock times and numeric dates.
TEST(QuickAddDates, ClockTimeAloneIsItsNextOccurrence)
{
    // timeOnly records that the day was not typed but worked out from the time.
    const auto meeting = [](int hour, int minute, QDate day) {
        return ParseResult{.title = u"Встреча"_s,
                           .dueDate = QDateTime(day, QTime(hour, minute)),
                           .dueTime = QTime(hour, minute),
                           .timeOnly = true};
    };
    // At 17:00 the time 18:30 is still ahead and stays today; at 19:00 it has passed and moves to
    // the 13th.
    expectParses(at(2025, 3, 12, 17, 0), {{"Встреча 18:30", meeting(18, 30, QDate(2025, 3, 12))}});
    expectParses(at(2025, 3, 12, 19, 0), {{"Встреча 18:30", meeting(18, 30, QDate(2025, 3, 13))}});
    // Of two clock times the last one counts, and both leave the title. The hour 24, a one-digit
    // minute and a three-digit minute are no times, so those words stay.
    expectParses(wednesdayAfternoon(), {
        {"Встреча в 18:30", meeting(18, 30, QDate(2025, 3, 12))},
        {"Встреча во 9:05", meeting(9, 5, QDate(2025, 3, 13))},
        {"Встреча at 23:59", meeting(23, 59, QDate(2025, 3, 12))},
        {"Встреча 14:00", meeting(14, 0, QDate(2025, 3, 12))}, // exactly now is not past
        {"Встреча 10:00 18:30", meeting(18, 30, QDate(2025, 3, 12))},
        {"Встреча 24:00 9:5 7:300", {.title = u"Встреча 24:00 9:5 7:300"_s}},
    });
}

TEST(QuickAddDates, NumericAndIsoDates)
{
    // A date without a time is stored as the start of its day, with dueTime left empty.
    const auto due = [](const char* title, QDate day) {
        return ParseResult{.title = QString::fromUtf8(title), .dueDate = day.startOfDay()};
    };
    // The day comes before the month, so 12/3 is today and stays in this year. A day up to 31
    // carries over, as 31.4 becomes 1 May, but 32.1, 1.13 and 0.5 are refused. ISO dates also
    // carry the month: 2026-13-01 becomes 1 January 2027.
    expectParses(wednesdayAfternoon(), {
        {"Оплатить 1.2", due("Оплатить", QDate(2026, 2, 1))}, // 1 February has passed this year
        {"Оплатить 20.03", due("Оплатить", QDate(2025, 3, 20))},
        {"Оплатить 12/3", due("Оплатить", QDate(2025, 3, 12))},
        {"Оплатить 1/2/25", due("Оплатить", QDate(2025, 2, 1))},
        {"Оплатить 1.2/2030", due("Оплатить", QDate(2030, 2, 1))},
        {"Оплатить 31.4", due("Оплатить", QDate(2025, 5, 1))},
        {"Оплатить 1.2.100", due("Оплатить", QDate(100, 2, 1))},
        {"Оплатить 2026-02-30", due("Оплатить", QDate(2026, 3, 2))},
        {"Оплатить 2026-13-01", due("Оплатить", QDate(2027, 1, 1))},
        {"Оплатить 2026-5-1 32.1 1.13 0.5 1.2.3", {.title = u"Оплатить 2026-5-1 32.1 1.13 0.5 1.2.3"_s}},
        {"Оплатить 2026-02-01 2026-03-01", due("Оплатить", QDate(2026, 3, 1))}, // the last wins
        {"Оплатить 2026-05-01 18:00",
         {.title = u"Оплатить"_s, .dueDate = at(2026, 5, 1, 18, 0), .dueTime = QTime(18, 0)}},
    });
}

// Pass 5: day words.
TEST(QuickAddDates, DayWordsInRussianAndEnglish)
{
    const auto due = [](const char* title, QDate day) {
        return ParseResult{.title = QString::fromUtf8(title), .dueDate = day.startOfDay()};
    };
    // A prefix is taken only with a weekday in its own language, so "next" before «пятница» and
    // «в» before "friday" stay in the title. Case, endings and a trailing exclamation mark do not
    // matter. Hexadecimal counts are read too: 0x14 is 20.
    expectParses(wednesdayAfternoon(), {
        {"Отчёт сегодня", due("Отчёт", QDate(2025, 3, 12))},
        {"Отчёт ЗАВТРА", due("Отчёт", QDate(2025, 3, 13))},
        {"Отчёт Послезавтра!", due("Отчёт", QDate(2025, 3, 14))},
        {"Report tomorrow", due("Report", QDate(2025, 3, 13))},
        {"Отчёт в пятницу", due("Отчёт", QDate(2025, 3, 14))},
        {"Отчёт во вторник", due("Отчёт", QDate(2025, 3, 18))},
        {"Отчёт в среду", due("Отчёт", QDate(2025, 3, 19))}, // today's weekday is a week ahead
        {"Report next fri", due("Report", QDate(2025, 3, 14))},
        {"Отчёт next пятница", due("Отчёт next", QDate(2025, 3, 14))},
        {"Отчёт в friday", due("Отчёт в", QDate(2025, 3, 14))},
        {"Отчёт понедельника", due("Отчёт", QDate(2025, 3, 17))},
        {"Отчёт ВС", due("Отчёт", QDate(2025, 3, 16))},
        {"Отчёт 20 мая", due("Отчёт", QDate(2025, 5, 20))},
        {"Отчёт 1 Января", due("Отчёт", QDate(2026, 1, 1))},
        {"Отчёт 0x14 мая", due("Отчёт", QDate(2025, 5, 20))},
        {"Отчёт 32 мая", {.title = u"Отчёт 32 мая"_s}},
        {"Отчёт завтра в пятницу", due("Отчёт", QDate(2025, 3, 14))}, // each hit replaces the date
    });
    // One day after 20 May the date moves to next year; on 20 May itself it is still today.
    expectParses(at(2025, 5, 21, 9, 0), {{"Отчёт 20 мая", due("Отчёт", QDate(2026, 5, 20))}});
    expectParses(at(2025, 5, 20, 9, 0), {{"Отчёт 20 мая", due("Отчёт", QDate(2025, 5, 20))}});
}

TEST(QuickAddDates, RelativeDates)
{
    const auto due = [](QDate day) { return ParseResult{.title = u"Отпуск"_s, .dueDate = day.startOfDay()}; };
    // No number means one unit. 0x10 is 16, which leads from 12 to 28 March, and 14 months lead to
    // May 2026. Zero and negative counts are not dates, so the phrase stays whole.
    expectParses(wednesdayAfternoon(), {
        {"Отпуск через неделю", due(QDate(2025, 3, 19))},
        {"Отпуск через день", due(QDate(2025, 3, 13))},
        {"Отпуск in year", due(QDate(2026, 3, 12))},
        {"Отпуск через 2 дня", due(QDate(2025, 3, 14))},
        {"Отпуск через 3 недели", due(QDate(2025, 4, 2))},
        {"Отпуск через 2 года", due(QDate(2027, 3, 12))},
        {"Отпуск in 3 years", due(QDate(2028, 3, 12))},
        {"Отпуск через 5 лет", due(QDate(2030, 3, 12))},
        {"Отпуск через 14 месяцев", due(QDate(2026, 5, 12))},
        {"Отпуск через 0x10 дней", due(QDate(2025, 3, 28))},
        {"Отпуск через 0 дней", {.title = u"Отпуск через 0 дней"_s}},
        {"Отпуск через -2 дня", {.title = u"Отпуск через -2 дня"_s}},
    });
    // Month steps rebuild the date and let the day carry over.
    expectParses(at(2025, 1, 31, 9, 0), {{"Отпуск через месяц", due(QDate(2025, 3, 3))}});
    // 31 February is counted on from the end of the month: 31 less 29 days gives 2 March in a leap
    // year, where 2025 gives 3 March.
    expectParses(at(2024, 1, 31, 9, 0), {{"Отпуск через месяц", due(QDate(2024, 3, 2))}});
}

// The limit shows at 9999 days, which pass, against 10000, which do not. 9999 years keeps within
// that count but would end in the year 12024. The day 9999-12-32 would carry into the year 10000,
// so it is refused as well.
TEST(QuickAddDates, TypedCountsAreBounded)
{
    // Huge counts would overflow the date arithmetic; they are no dates and stay in the title.
    expectParses(wednesdayAfternoon(), {
        {"Отпуск через 99999999999 дней", {.title = u"Отпуск через 99999999999 дней"_s}},
        {"Отпуск через 99999999999999999999999999 лет", {.title = u"Отпуск через 99999999999999999999999999 лет"_s}},
        {"Отпуск через 0xFFFFFFFFFFFFFFFFFFFF недель", {.title = u"Отпуск через 0xFFFFFFFFFFFFFFFFFFFF недель"_s}},
        {"Отпуск через 10000 дней", {.title = u"Отпуск через 10000 дней"_s}},
        {"Отпуск через 9999 лет", {.title = u"Отпуск через 9999 лет"_s}}, // beyond the year 9999
        {"Отпуск через 99999999999 часов", {.title = u"Отпуск через 99999999999 часов"_s}},
        {"Отпуск 9999-12-32", {.title = u"Отпуск 9999-12-32"_s}},
        {"Отпуск 0000-01-01", {.title = u"Отпуск 0000-01-01"_s}},
        {"Отпуск через 9999 дней", {.title = u"Отпуск"_s, .dueDate = QDate(2025, 3, 12).addDays(9999).startOfDay()}},
    });
}

// Pass 6 and the combination of date and time.
TEST(QuickAddDates, TimeOfDayWordsOnlyWithoutAClockTime)
{
    // The expected dueTime is taken from the due date itself, so the two cannot disagree in a
    // case.
    const auto call = [](const char* title, QDateTime due, bool timeOnly) {
        return ParseResult{.title = QString::fromUtf8(title), .dueDate = due, .dueTime = due.time(), .timeOnly = timeOnly};
    };
    // At 14:00 the morning and daytime hours, 9:00 and 13:00, have passed and move to the 13th,
    // while 19:00 and 23:00 stay today. Here the first word wins, unlike clock times: «вечером»
    // stays in the title after «утром» or after 10:00. A typed day turns timeOnly off.
    expectParses(wednesdayAfternoon(), {
        {"Звонок вечером", call("Звонок", at(2025, 3, 12, 19, 0), true)},
        {"Звонок утром", call("Звонок", at(2025, 3, 13, 9, 0), true)},
        {"Звонок ДНЁМ", call("Звонок", at(2025, 3, 13, 13, 0), true)},
        {"Звонок днем", call("Звонок", at(2025, 3, 13, 13, 0), true)},
        {"Звонок ночью", call("Звонок", at(2025, 3, 12, 23, 0), true)},
        {"Call tomorrow evening", call("Call", at(2025, 3, 13, 19, 0), false)},
        {"Звонок утром вечером", call("Звонок вечером", at(2025, 3, 13, 9, 0), true)},
        {"Звонок 10:00 вечером", call("Звонок вечером", at(2025, 3, 13, 10, 0), true)},
        {"Звонок в пятницу 18:30", call("Звонок", at(2025, 3, 14, 18, 30), false)},
    });
    // On a Friday, "в пятницу" is the Friday a week ahead.
    expectParses(at(2025, 3, 14, 10, 0), {{"Звонок в пятницу 18:30", call("Звонок", at(2025, 3, 21, 18, 30), false)}});
}

// Day steps move by calendar days: across a clock change they still land on midnight
// of the right day, never on 23:00 of the same day or 01:00 of the next.
TEST(QuickAddDates, DayStepsKeepMidnightAcrossClockChanges)
{
    const auto due = [](QDate day) { return ParseResult{.title = u"Отчёт"_s, .dueDate = day.startOfDay()}; };
    // This day lasts 25 hours, so 24 hours after its midnight it is still 23:00 on the 26th. It is
    // also a Sunday, so "next sun" is a full week ahead.
    const QDateTime autumnChangeDay = at(2025, 10, 26, 10, 0); // 03:00 CEST -> 02:00 CET
    expectParses(autumnChangeDay, {
        {"Отчёт завтра", due(QDate(2025, 10, 27))},
        {"Отчёт послезавтра", due(QDate(2025, 10, 28))},
        {"Отчёт через 2 дня", due(QDate(2025, 10, 28))},
        {"Отчёт через неделю", due(QDate(2025, 11, 2))},
        {"Отчёт пн", due(QDate(2025, 10, 27))},
        {"Отчёт в субботу", due(QDate(2025, 11, 1))},
        {"Отчёт next sun", due(QDate(2025, 11, 2))},
    });
    // This day lasts 23 hours, so 24 hours after its midnight would be 01:00 on the 31st.
    const QDateTime springChangeDay = at(2025, 3, 30, 10, 0); // 02:00 CET -> 03:00 CEST
    expectParses(springChangeDay, {
        {"Отчёт завтра", due(QDate(2025, 3, 31))},
        {"Отчёт через 3 дня", due(QDate(2025, 4, 2))},
    });
    // Starts the day before the change, so the step passes over the short day and does not begin
    // in it.
    expectParses(at(2025, 3, 29, 10, 0), {{"Отчёт послезавтра", due(QDate(2025, 3, 31))}});
    for (const QDateTime& changeDay : {autumnChangeDay, springChangeDay}) {
        SCOPED_TRACE(changeDay.toString(Qt::ISODate).toStdString());
        // Checks the clock time on its own, independent of how the expected dates above were
        // built.
        EXPECT_EQ(parseLine("Отчёт завтра", changeDay).dueDate->time(), QTime(0, 0));
    }
}

TEST(QuickAddDates, ClockTimesAcrossClockChanges)
{
    // A passed time moves to the next calendar day at the same clock time.
    expectParses(at(2025, 10, 25, 20, 0), {
        {"Встреча 18:30", {.title = u"Встреча"_s, .dueDate = at(2025, 10, 26, 18, 30), .dueTime = QTime(18, 30), .timeOnly = true}},
    });
    // A clock time that the spring change skips is read as the same span after midnight.
    const ParseResult skipped = parseLine("Встреча завтра 2:30", at(2025, 3, 29, 10, 0));
    // 2:30 is 150 minutes. Counted from midnight over the skipped hour, they end at 3:30.
    EXPECT_EQ(skipped.dueDate, at(2025, 3, 30, 3, 30));
    // "через 2 часа" is a real span, also when the clock goes back in between.
    const QDateTime beforeChange = QDateTime(QDate(2025, 10, 26), QTime(1, 30, 20));
    const ParseResult later = parseLine("Позвонить через 2 часа", beforeChange);
    // Two hours after 01:30:20 the clock shows 02:30:20 for the second time that night, and the
    // seconds are cut off. Comparing milliseconds since the epoch tells this 02:30 from the one an
    // hour earlier.
    EXPECT_EQ(later.dueDate->toMSecsSinceEpoch(), beforeChange.addSecs(2 * 3600 - 20).toMSecsSinceEpoch());
    EXPECT_EQ(later.dueTime, QTime(2, 30));
}

TEST(QuickAddDateWords, DayAndMonthCarryOverIntoTheNextMonthsAndYears)
{
    struct Case
    {
        // 64-bit parts let a case pass a month far outside the range of int without narrowing it
        // on the way.
        qint64 year, month, day;
        std::optional<QDate> expected;
    };
    // Month 13 is January of the next year, month 0 is December of the year before, and day 0 is
    // the last day of the previous month. The result must lie in the years 1 to 9999: 9999-12-31
    // is the last day allowed, and day 0 of 1 January in year 1 falls before the first. A huge
    // month gives no date.
    const Case cases[] = {
        {2025, 4, 31, QDate(2025, 5, 1)},
        {2025, 2, 31, QDate(2025, 3, 3)},
        {2024, 2, 31, QDate(2024, 3, 2)},
        {2025, 13, 1, QDate(2026, 1, 1)},
        {2025, 0, 10, QDate(2024, 12, 10)},
        {2025, 3, 0, QDate(2025, 2, 28)},
        {9999, 12, 31, QDate(9999, 12, 31)},
        {9999, 12, 32, std::nullopt},
        {1, 1, 0, std::nullopt},
        {0, 6, 1, std::nullopt},
        {2025, 1'000'000'000'000LL, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        EXPECT_EQ(QuickAddDateWords::dateFromParts(c.year, c.month, c.day), c.expected);
    }
}

} // namespace
} // namespace korvane

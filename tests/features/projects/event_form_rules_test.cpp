/*
 * Checks the rules behind the event form without building the form: turning a fee into field text
 * and back, reading typed amounts, and working out when an event starts and ends. Amounts are
 * whole numbers of hundredths, and an empty optional stands for a value not given. Bad input is
 * reported by an exception whose text is shown to the user.
 */
#include "features/projects/domain/event_form_rules.h"
#include "shared/util/user_facing_error.h"
#include "support/scoped_local_time_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// What the field shows must be readable by readEventFee again, or opening and saving an event
// would change its fee.
TEST(EventFormRules, AFeeSurvivesTheRoundTripThroughItsField)
{
    for (const qint64 amount : {qint64(0), qint64(50), qint64(150050), qint64(100000000), qint64(123456789012)}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(readEventFee(eventFeeFieldText(amount, QStringLiteral("₽"))), amount);
        EXPECT_EQ(readEventFee(eventFeeFieldText(amount, QStringLiteral("USD"))), amount);
    }
    EXPECT_EQ(eventFeeFieldText(std::nullopt, QStringLiteral("₽")), QString());
}

TEST(EventFormRules, TypedFeesAreReadOrRefused)
{
    struct Case
    {
        QString text;
        std::optional<qint64> amount;
        QString refusal;
    };
    // "1 500,50" is 1500.50, kept as 150050. A third decimal is rounded: "12.345" is 1234.5
    // hundredths and becomes 1235. Ordinary, no-break and narrow no-break spaces may separate the
    // groups.
    const QList<Case> cases{
        {QStringLiteral("  "), std::nullopt, {}},
        {QStringLiteral("1 500,50"), 150050, {}},
        {QStringLiteral("1") + QChar(0xA0) + QStringLiteral("500"), 150000, {}},
        {QStringLiteral("1") + QChar(0x202F) + QStringLiteral("500,5"), 150050, {}},
        {QStringLiteral("12.345"), 1235, {}},
        {QStringLiteral("-5"), std::nullopt, QStringLiteral("Сумма не может быть отрицательной")},
        {QStringLiteral("много"), std::nullopt, QStringLiteral("Введите сумму числом")},
        {QStringLiteral("1e30"), std::nullopt, QStringLiteral("Введите сумму числом")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An empty refusal marks a case that must be read; a blank field is one of these and
        // yields no amount.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(readEventFee(c.text), c.amount);
            continue;
        }
        try {
            readEventFee(c.text);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), c.refusal);
        }
    }
}

TEST(EventFormRules, AnEndNotAfterTheStartMovesToTheNextCalendarDay)
{
    const QDate day(2026, 3, 10);
    struct Case
    {
        const char* name;
        std::optional<QTime> start;
        std::optional<QTime> end;
        std::optional<QDateTime> expected;
    };
    const QList<Case> cases{
        {"no end", QTime(10, 0), std::nullopt, std::nullopt},
        {"past midnight", QTime(22, 0), QTime(1, 30), QDateTime(day.addDays(1), QTime(1, 30))},
        {"equal to the start", QTime(10, 0), QTime(10, 0), QDateTime(day.addDays(1), QTime(10, 0))},
        {"later the same day", QTime(10, 0), QTime(12, 0), QDateTime(day, QTime(12, 0))},
        {"midnight end without a start", std::nullopt, QTime(0, 0), QDateTime(day.addDays(1), QTime(0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with the start, 01:30 after 22:00 lands on the next day, while 12:00 after
        // 10:00 stays on the same one.
        EXPECT_EQ(eventEnd(day, c.start, c.end), c.expected);
    }
    EXPECT_EQ(eventStart(day, std::nullopt), QDateTime(day, QTime(0, 0)));
}

TEST(EventFormRules, TheNextDayKeepsItsClockTimeAcrossAClockChange)
{
    // The night Berlin moves its clocks forward: the end is the next day's 21:00,
    // which is 23 hours after a 22:00 start, not 24.
    const test::ScopedLocalTimeZone zone("Europe/Berlin");
    const QDate day(2026, 3, 28);
    const std::optional<QDateTime> end = eventEnd(day, QTime(22, 0), QTime(21, 0));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->date(), day.addDays(1));
    EXPECT_EQ(end->time(), QTime(21, 0));
}

} // namespace
} // namespace korvane

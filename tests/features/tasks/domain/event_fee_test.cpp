/*
 * Pins down how a typed fee becomes a count of minor units and how that count becomes text again.
 * parseFeeInput turns free text into a number, into no value for blank input, or into a
 * UserFacingError; formatFee takes the number and an optional currency. Both work in hundredths
 * held in a qint64. The last test chains them, so the shown text must parse back to the amount
 * that was typed.
 */
#include "features/tasks/domain/event_fee.h"

#include "shared/util/user_facing_error.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

TEST(EventFeeTest, ParsesTypedAmountsIntoMinorUnits)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> expected;
    };
    // A half minor unit rounds away from zero: "0,005" is 0.5 of one and gives 1, "-0,005" gives
    // -1, while "0,004" gives 0. Comma and point both work as the decimal separator. A value too
    // small for a double, such as "1e-400", counts as zero and is not an error.
    const std::vector<Case> cases {
        { "12,5", 1250 },
        { "1 234", 123400 },
        { "10", 1000 },
        { "0,005", 1 },
        { "0,004", 0 },
        { "  7.25  ", 725 },
        { "+3", 300 },
        { ".5", 50 },
        { "5.", 500 },
        { "1e2", 10000 },
        { "2,5E-1", 25 },
        { "-2,5", -250 },
        { "-0,5", -50 },
        { "-0,005", -1 },
        { "1e-400", 0 },
        { "0,000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000001", 0 },
        { "9 999 999 999 999,99", 999'999'999'999'999LL },
        { "-9999999999999,99", -999'999'999'999'999LL },
        { "", std::nullopt },
        { "   ", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFeeInput(QString::fromUtf8(c.text)), c.expected);
    }
}

// The limit is 999 999 999 999 999 minor units, so "10 000 000 000 000", which makes 10^15 of
// them, is the first whole amount refused.
TEST(EventFeeTest, RefusesTextThatIsNotANumberAndAmountsBeyondTheLimit)
{
    const char* refused[] = {
        "abc",
        "12 руб",
        "1,2,3",
        "-",
        "1e",
        "inf",
        "nan",
        "0x10",
        "1\u00A0234", // only plain spaces are removed
        "10 000 000 000 000",
        "1e300",
        "-1e300",
        "1e400",
        "99999999999999999999999999999999",
        "100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // ADD_FAILURE does not end the test, so the remaining texts still run after one is
        // accepted. An exception of another type is not caught here and fails the test.
        try {
            parseFeeInput(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted";
        } catch (const UserFacingError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Введите сумму числом"));
        }
    }
}

TEST(EventFeeTest, FormatsAmountsWithRussianGroupingAndCurrency)
{
    const QString nbsp = QStringLiteral("\u00A0");
    struct Case
    {
        std::optional<qint64> amount;
        std::optional<QString> currency;
        std::optional<QString> expected;
    };
    // Decimals are left out for whole units: 1000 gives "10", 1250 gives "12,50". A blank currency
    // falls back to the rouble sign, and a missing amount gives no text even when a currency is
    // set.
    const std::vector<Case> cases {
        { 1250, std::nullopt, QStringLiteral("12,50 ₽") },
        { 123400, std::nullopt, QStringLiteral("1") + nbsp + QStringLiteral("234 ₽") },
        { 1000, QStringLiteral("USD"), QStringLiteral("10 USD") },
        { 1000, QStringLiteral("  EUR "), QStringLiteral("10 EUR") },
        { 1000, QStringLiteral("   "), QStringLiteral("10 ₽") },
        { 0, std::nullopt, QStringLiteral("0 ₽") },
        { 5, std::nullopt, QStringLiteral("0,05 ₽") },
        { 1234567, std::nullopt, QStringLiteral("12") + nbsp + QStringLiteral("345,67 ₽") },
        { std::nullopt, QStringLiteral("USD"), std::nullopt },
        // Negative amounts keep their sign, also below one whole unit.
        { -50, std::nullopt, QStringLiteral("-0,50 ₽") },
        { -1, std::nullopt, QStringLiteral("-0,01 ₽") },
        { -99, std::nullopt, QStringLiteral("-0,99 ₽") },
        { -12345, std::nullopt, QStringLiteral("-123,45 ₽") },
        { -100000, std::nullopt, QStringLiteral("-1") + nbsp + QStringLiteral("000 ₽") },
    };
    for (const Case& c : cases) {
        // The fallback number just labels the trace of the row without an amount; formatFee still
        // gets the empty optional.
        SCOPED_TRACE(c.amount.value_or(-424242));
        EXPECT_EQ(formatFee(c.amount, c.currency), c.expected);
    }
}

TEST(EventFeeTest, FormatsTheExtremesOfAStoredAmountWithoutOverflow)
{
    // The minimum, -9223372036854775808, has no positive counterpart in qint64, so negating it
    // before splitting off the hundredths would overflow. Its last two digits give ",08".
    const std::optional<QString> lowest = formatFee(std::numeric_limits<qint64>::min(), std::nullopt);
    ASSERT_TRUE(lowest.has_value());
    EXPECT_TRUE(lowest->startsWith(QLatin1Char('-')));
    EXPECT_TRUE(lowest->endsWith(QStringLiteral(",08 ₽")));
    const std::optional<QString> highest = formatFee(std::numeric_limits<qint64>::max(), std::nullopt);
    ASSERT_TRUE(highest.has_value());
    EXPECT_TRUE(highest->endsWith(QStringLiteral(",07 ₽")));
}

TEST(EventFeeTest, WhatIsParsedFormatsBackToTheTypedAmount)
{
    for (const char* typed : { "12,5", "-0,3", "1 234,56" }) {
        SCOPED_TRACE(typed);
        const std::optional<QString> shown = formatFee(parseFeeInput(QString::fromUtf8(typed)), std::nullopt);
        ASSERT_TRUE(shown.has_value());
        // chopped(2) cuts the space and the rouble sign. The no-break grouping space must go too,
        // because parseFeeInput refuses it: "1 234,56" is shown with that space and becomes
        // "1234,56" here, which parses to 123456 again.
        EXPECT_EQ(parseFeeInput(shown->chopped(2).remove(QChar(0x00A0))), parseFeeInput(QString::fromUtf8(typed)));
    }
}

} // namespace
} // namespace korvane

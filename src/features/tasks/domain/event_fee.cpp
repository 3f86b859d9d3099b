#include "features/tasks/domain/event_fee.h"

#include "shared/util/user_facing_error.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace korvane {

namespace {

constexpr int kMinorPerMajor = 100;

UserFacingError notANumber()
{
    return UserFacingError(QStringLiteral("Введите сумму числом"));
}

// A sign, digits with an optional fraction, an optional exponent; nothing else
// (no "inf", "nan" or hexadecimal).
bool looksLikeDecimalNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return pattern.match(text).hasMatch();
}

// The power of ten of the leading digit of an unsigned decimal text (1234.5 → 3,
// 0.05 → -2, 1e400 → 400), saturating; only its sign matters to the caller.
qint64 decimalMagnitude(const QByteArray& text)
{
    const qsizetype exponentAt = std::max(text.indexOf('e'), text.indexOf('E'));
    const QByteArray mantissa = exponentAt < 0 ? text : text.left(exponentAt);
    qint64 exponent = 0;
    if (exponentAt >= 0) {
        const QByteArray exponentText = text.mid(exponentAt + 1);
        for (const char c : exponentText) {
            if (c >= '0' && c <= '9')
                exponent = std::min<qint64>(exponent * 10 + (c - '0'), 1'000'000'000);
        }
        if (exponentText.startsWith('-'))
            exponent = -exponent;
    }
    const qsizetype pointAt = mantissa.indexOf('.');
    const QByteArray whole = pointAt < 0 ? mantissa : mantissa.left(pointAt);
    const QByteArray fraction = pointAt < 0 ? QByteArray() : mantissa.mid(pointAt + 1);
    qsizetype wholeDigits = whole.size();
    for (qsizetype i = 0; i < whole.size() && whole[i] == '0'; ++i)
        --wholeDigits;
    if (wholeDigits > 0)
        return wholeDigits - 1 + exponent;
    qsizetype leadingZeros = 0;
    while (leadingZeros < fraction.size() && fraction[leadingZeros] == '0')
        ++leadingZeros;
    return -(leadingZeros + 1) + exponent;
}

// Reads a text that looksLikeDecimalNumber, independently of the process locale
// (strtod would want ","). A value too small for a double reads as 0, one too
// large as infinity.
double readDecimal(const QString& text)
{
    QByteArray digits = text.toLatin1();
    const bool negative = digits.startsWith('-');
    if (digits.startsWith('+') || negative)
        digits.remove(0, 1);
    double value = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, value);
    if (error == std::errc::result_out_of_range)
        value = decimalMagnitude(digits) < 0 ? 0.0 : HUGE_VAL;
    else if (error != std::errc() || stop != end)
        throw notANumber();
    return negative ? -value : value;
}

} // namespace

std::optional<qint64> parseFeeInput(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString normalized = trimmed;
    normalized.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    if (!looksLikeDecimalNumber(normalized))
        throw notANumber();
    // std::round halves away from zero, as the form has always rounded.
    const double minor = std::round(readDecimal(normalized) * kMinorPerMajor);
    if (!std::isfinite(minor) || std::fabs(minor) > double(kMaxFeeAmount))
        throw notANumber();
    return static_cast<qint64>(minor);
}

std::optional<QString> formatFee(const std::optional<qint64>& amount, const std::optional<QString>& currency)
{
    if (!amount)
        return std::nullopt;
    const QString trimmedCurrency = currency.value_or(QString()).trimmed();
    const QString shownCurrency = trimmedCurrency.isEmpty() ? QStringLiteral("₽") : trimmedCurrency;

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Whole part cut toward zero and cents as the absolute remainder, with the sign
    // written separately: otherwise -0,50 would show as 0,50.
    const qint64 whole = *amount / kMinorPerMajor;
    const qint64 cents = std::llabs(*amount % kMinorPerMajor);
    QString text = *amount < 0 ? russian.negativeSign() : QString();
    text += russian.toString(static_cast<qulonglong>(std::llabs(whole)));
    if (cents != 0)
        text += QLatin1Char(',') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    return text + QLatin1Char(' ') + shownCurrency;
}

} // namespace korvane

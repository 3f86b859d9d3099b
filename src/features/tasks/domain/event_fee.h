#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The largest fee the event form accepts, in minor units: 9 999 999 999 999,99.
// Well inside the 53-bit range where a double still counts every kopeck exactly.
constexpr qint64 kMaxFeeAmount = 999'999'999'999'999LL;

// The typed fee in minor units ("12,5" → 1250, "1 234" → 123400), none for blank
// text. Throws UserFacingError("Введите сумму числом") for text that is not a number
// or a number beyond kMaxFeeAmount.
std::optional<qint64> parseFeeInput(const QString& text);

// "12,50 ₽", "1 234 ₽", "10 USD"; none without an amount. Whole units use the Russian
// digit grouping; a blank currency is the rouble sign.
std::optional<QString> formatFee(const std::optional<qint64>& amount, const std::optional<QString>& currency);

} // namespace korvane

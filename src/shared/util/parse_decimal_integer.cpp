/*
 * Checks every character before Qt converts, because toLongLong by itself would also accept spaces
 * around the number.
 */
#include "shared/util/parse_decimal_integer.h"

namespace korvane {

std::optional<qint64> parseDecimalInteger(const QString& text)
{
    qsizetype digitsFrom = 0;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        digitsFrom = 1;
    // Catches empty text (0 == 0) as well as a lone sign (1 == 1).
    if (digitsFrom == text.size())
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // Digits alone can still overflow: 9223372036854775808 fails here.
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace korvane

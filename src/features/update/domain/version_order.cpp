/*
 * Orders versions by their first three numbers, compared as numbers from left to right, so
 * "1.10.0" is newer than "1.9.3".
 */
#include "features/update/domain/version_order.h"

namespace korvane {

namespace {

qint64 leadingNumber(const QString& part)
{
    qint64 number = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Stops once 13 digits have been read, far below the qint64 limit, so the multiplication
        // cannot overflow.
        if (number > 999'999'999'999LL)
            break; // absurdly long parts compare by their first digits
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

} // namespace

QList<qint64> parseVersion(const QString& text)
{
    QList<qint64> numbers;
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // "2.5" gives 2, 5, 0, and empty text gives three zeros, so callers can index all three.
    for (int i = 0; i < 3; ++i)
        numbers.append(i < parts.size() ? leadingNumber(parts[i]) : 0);
    return numbers;
}

int compareSemver(const QString& a, const QString& b)
{
    const QList<qint64> left = parseVersion(a);
    const QList<qint64> right = parseVersion(b);
    for (int i = 0; i < 3; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

} // namespace korvane

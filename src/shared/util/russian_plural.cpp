/*
 * Chooses a word form from the count's last two digits.
 */
#include "shared/util/russian_plural.h"

namespace korvane {

QString russianPlural(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    // 21 takes `one`; 11 falls through to `many`.
    if (last == 1 && lastTwo != 11)
        return one;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return few;
    return many;
}

} // namespace korvane

/*
 * Chooses the Russian plural form from the count's last one and two digits, ignoring its sign.
 */
#include "features/reports/domain/russian_plural.h"

#include <cstdlib>

namespace korvane {

QString russianPlural(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const qint64 n = std::llabs(count);
    const qint64 r10 = n % 10;
    const qint64 r100 = n % 100;
    if (r10 == 1 && r100 != 11)
        return one;
    // 112 ends in 2, but its last two digits are 12, so it takes `many`.
    if (r10 >= 2 && r10 <= 4 && (r100 < 12 || r100 > 14))
        return few;
    return many;
}

} // namespace korvane

/*
 * Parses a project's hexadecimal colour text into an ARGB number.
 */
#include "features/reports/domain/project_tag_color.h"

namespace korvane {

quint32 projectTagColor(const QString& text)
{
    constexpr quint32 kDefault = 0xFF2BB673;
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6 && digits.size() != 8)
        return kDefault;
    bool ok = false;
    quint32 value = digits.toUInt(&ok, 16);
    // Text of the right length that is not hexadecimal counts as zero: six characters give opaque
    // black, eight give full transparency.
    if (!ok)
        value = 0;
    return digits.size() == 6 ? (0xFF000000u | value) : value;
}

} // namespace korvane

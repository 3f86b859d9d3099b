/*
 * Upper-cases the first unit as a string, so "ß" becomes "SS".
 */
#include "shared/util/capitalize_first.h"

namespace korvane {

QString capitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace korvane

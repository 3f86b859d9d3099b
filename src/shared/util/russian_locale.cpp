/*
 * Builds the locale on first use and returns that same object.
 */
#include "shared/util/russian_locale.h"

namespace korvane {

const QLocale& russianLocale()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

} // namespace korvane

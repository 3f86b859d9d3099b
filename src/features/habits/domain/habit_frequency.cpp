/*
 * Turns a frequency into Russian words, with set phrases for daily, weekly and monthly periods and
 * a plain day count for other denominators.
 */
#include "features/habits/domain/habit_frequency.h"

namespace korvane {

QString HabitFrequency::label() const
{
    if (denominator == 1)
        return QStringLiteral("Каждый день");
    if (denominator == 7) {
        switch (numerator) {
        case 1:
            return QStringLiteral("Каждую неделю");
        // Russian uses "раза" after 2 to 4, so 3 reads "3 раза в неделю" but 5 reads "5 раз в
        // неделю".
        case 2:
        case 3:
        case 4:
            return QStringLiteral("%1 раза в неделю").arg(numerator);
        default:
            return QStringLiteral("%1 раз в неделю").arg(numerator);
        }
    }
    if (denominator == 30)
        return numerator == 1 ? QStringLiteral("Каждый месяц") : QStringLiteral("%1 раз в месяц").arg(numerator);
    return QStringLiteral("Каждые %1 дн.").arg(denominator);
}

} // namespace korvane

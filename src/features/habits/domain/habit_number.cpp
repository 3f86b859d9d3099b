/*
 * Parses typed habit numbers and checks their bounds as separate steps, so a readable -5 still
 * fails the range check.
 */
#include "features/habits/domain/habit_number.h"

#include <cmath>

namespace korvane {

std::optional<double> readHabitNumber(const QString& text)
{
    bool ok = false;
    const double value = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isHabitNumberInRange(double value)
{
    // NaN fails both comparisons and so is out of range.
    return value >= 0 && value <= kMaxHabitNumber;
}

QString habitNumberRefusal()
{
    return QStringLiteral("Введите число от 0 до 1 000 000 000");
}

} // namespace korvane

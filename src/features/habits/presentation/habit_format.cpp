/*
 * Turns stored habit values, reminder minutes and colour text into what the widgets show.
 */
#include "features/habits/presentation/habit_format.h"

#include "shared/theme/app_colors.h"

#include <cmath>

namespace korvane {

QString formatHabitValue(double value)
{
    if (value == std::round(value))
        return QString::number(value, 'f', 0);
    // QString::number writes a point whatever the locale, so it is swapped for a comma: 2.5 gives
    // "2,5".
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString formatHabitReminder(const std::optional<qint64>& minutes)
{
    if (!minutes)
        return QStringLiteral("Выкл");
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // 545 minutes give 9 and 5, padded to "09:05".
    return twoDigits(*minutes / 60) + QLatin1Char(':') + twoDigits(*minutes % 60);
}

QColor habitColorOf(const HabitRow& habit)
{
    QString text = habit.color;
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.remove(hash, 1);
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 16);
    if (!ok)
        return AppColors::accent();
    // Masking the three low bytes drops an alpha prefix: "FF2196F3" gives 33, 150, 243.
    const auto bits = quint64(number);
    return QColor(int((bits >> 16) & 0xFF), int((bits >> 8) & 0xFF), int(bits & 0xFF));
}

} // namespace korvane

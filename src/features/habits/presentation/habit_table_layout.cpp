/*
 * Computes the table's column widths and the days they stand for from plain numbers.
 */
#include "features/habits/presentation/habit_table_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

int HabitTableLayout::nameWidth(int width)
{
    return std::max(int(std::floor(0.3 * width)), 104);
}

int HabitTableLayout::dayCount(int width)
{
    // Width 600 leaves 600 - 24 - 180 = 396, so 8 days; width 300 would fit 3 and is raised to 4.
    const int fitting = int(std::floor(double(width - 24 - nameWidth(width)) / kCellWidth));
    return std::clamp(fitting, kMinDays, kMaxDays);
}

QList<QDate> HabitTableLayout::days(const QDate& today, int count)
{
    QList<QDate> days;
    days.reserve(count);
    for (int i = 0; i < count; ++i)
        days.append(today.addDays(-i));
    return days;
}

QString HabitTableLayout::weekdayLabel(const QDate& day)
{
    static const std::array<const char*, 7> names{"ПН", "ВТ", "СР", "ЧТ", "ПТ", "СБ", "ВС"};
    // dayOfWeek() is 1 for Monday to 7 for Sunday; an invalid date gives 0 and must not be passed.
    return QString::fromUtf8(names[size_t(day.dayOfWeek() - 1)]);
}

} // namespace korvane

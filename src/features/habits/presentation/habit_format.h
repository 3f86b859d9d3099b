#pragma once

#include "database/tables/habits_table.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvane {

// "3" for whole values, otherwise one decimal with a comma ("2,5").
QString formatHabitValue(double value);
// "Выкл" without a reminder, otherwise the time of day as "HH:mm".
QString formatHabitReminder(const std::optional<qint64>& minutes);
// The habit's colour; the accent when its colour text is not a hexadecimal number.
QColor habitColorOf(const HabitRow& habit);

} // namespace korvane

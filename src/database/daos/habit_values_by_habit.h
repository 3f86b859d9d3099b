#pragma once

#include <QHash>
#include <QMap>
#include <QString>

namespace korvane {

// Each habit's day values: habit id → (date key → value). A habit without marks has
// no entry; of several rows of one day the newest (by creation time, then id) counts.
using HabitValuesByHabit = QHash<QString, QMap<qint64, double>>;

} // namespace korvane

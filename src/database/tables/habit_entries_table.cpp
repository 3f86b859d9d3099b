/*
 * Defines the habit_entries table from its column list and builds companions for new entries.
 */
#include "database/tables/habit_entries_table.h"

namespace korvane {

HabitEntriesTable::HabitEntriesTable()
    : Table(QStringLiteral("habit_entries"), QStringLiteral("HabitMark"), QStringLiteral("HabitEntriesCompanion"), true,
            {KORVANE_HABIT_ENTRIES_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// The caller supplies id, as this table gives it no UUID default; value is left to its default of
// 0.0.
HabitEntriesCompanion HabitEntriesCompanion::insert(const QString& id, const QString& habitId, qint64 dateKey)
{
    HabitEntriesCompanion companion;
    companion.id = id;
    companion.habitId = habitId;
    companion.dateKey = dateKey;
    return companion;
}

} // namespace korvane

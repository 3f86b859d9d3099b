/*
 * Defines the habits table from its column list and builds companions for new habits.
 */
#include "database/tables/habits_table.h"

namespace korvane {

HabitsTable::HabitsTable()
    : Table(QStringLiteral("habits"), QStringLiteral("HabitRow"), QStringLiteral("HabitsCompanion"), true,
            {KORVANE_HABITS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Only id and name lack a default or an optional type.
HabitsCompanion HabitsCompanion::insert(const QString& id, const QString& name)
{
    HabitsCompanion companion;
    companion.id = id;
    companion.name = name;
    return companion;
}

} // namespace korvane

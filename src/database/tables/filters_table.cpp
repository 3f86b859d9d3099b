/*
 * Defines the filters table from its column list and builds companions for new filters.
 */
#include "database/tables/filters_table.h"

namespace korvane {

FiltersTable::FiltersTable()
    : Table(QStringLiteral("filters"), QStringLiteral("FilterEntry"), QStringLiteral("FiltersCompanion"), true,
            {KORVANE_FILTERS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// name and query are the only columns without a default or an optional type.
FiltersCompanion FiltersCompanion::insert(const QString& name, const QString& query)
{
    FiltersCompanion companion;
    companion.name = name;
    companion.query = query;
    return companion;
}

} // namespace korvane

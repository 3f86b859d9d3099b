/*
 * Builds the sections schema from the header's column list and prepares companions for new
 * sections.
 */
#include "database/tables/sections_table.h"

namespace korvane {

SectionsTable::SectionsTable()
    : Table(QStringLiteral("sections"), QStringLiteral("SectionEntry"), QStringLiteral("SectionsCompanion"), true,
            {KORVANE_SECTIONS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Both projectId and name are plain strings, so swapped arguments would still compile.
SectionsCompanion SectionsCompanion::insert(const QString& id, const QString& projectId, const QString& name)
{
    SectionsCompanion companion;
    companion.id = id;
    companion.projectId = projectId;
    companion.name = name;
    return companion;
}

} // namespace korvane

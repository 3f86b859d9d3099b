/*
 * Builds the projects schema from the header's column list and prepares companions for new
 * projects.
 */
#include "database/tables/projects_table.h"

namespace korvane {

ProjectsTable::ProjectsTable()
    : Table(QStringLiteral("projects"), QStringLiteral("ProjectEntry"), QStringLiteral("ProjectsCompanion"), true,
            {KORVANE_PROJECTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Color, flags, sort order and timestamps stay absent and take their defaults.
ProjectsCompanion ProjectsCompanion::insert(const QString& id, const QString& name)
{
    ProjectsCompanion companion;
    companion.id = id;
    companion.name = name;
    return companion;
}

} // namespace korvane

/*
 * Builds the project_pinned_info schema from the header's column list and prepares companions for
 * new rows.
 */
#include "database/tables/project_pinned_info_table.h"

namespace korvane {

ProjectPinnedInfoTable::ProjectPinnedInfoTable()
    : Table(QStringLiteral("project_pinned_info"), QStringLiteral("ProjectPinnedInfoEntry"), QStringLiteral("ProjectPinnedInfoCompanion"), true,
            {KORVANE_PROJECT_PINNED_INFO_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Sets the two columns that have no default; revision stays absent, so a new row starts at 1.
ProjectPinnedInfoCompanion ProjectPinnedInfoCompanion::insert(const QString& id, const QString& projectId)
{
    ProjectPinnedInfoCompanion companion;
    companion.id = id;
    companion.projectId = projectId;
    return companion;
}

} // namespace korvane

/*
 * Builds the project_members schema from the header's column list and prepares companions for new
 * membership rows.
 */
#include "database/tables/project_members_table.h"

namespace korvane {

// The strings in the last argument pair two columns and must match the names in the column list.
ProjectMembersTable::ProjectMembersTable()
    : Table(QStringLiteral("project_members"), QStringLiteral("ProjectMemberEntry"), QStringLiteral("ProjectMembersCompanion"), true,
            {KORVANE_PROJECT_MEMBERS_COLUMNS(KORVANE_COLUMN_DEF)},
          {{QStringLiteral("project_id"), QStringLiteral("user_id")}})
{
}

// Leaves role and createdAt absent for their column defaults to fill.
ProjectMembersCompanion ProjectMembersCompanion::insert(const QString& id, const QString& projectId, const QString& userId)
{
    ProjectMembersCompanion companion;
    companion.id = id;
    companion.projectId = projectId;
    companion.userId = userId;
    return companion;
}

} // namespace korvane

/*
 * Declares the table that ties users to projects with a role. One column list produces the fields
 * of both the row struct and the companion, so the two cannot drift apart.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting a project removes its member rows through the foreign key. user_id has no such
// reference, so removing a user has no effect here.
#define KORVANE_PROJECT_MEMBERS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, projectId, "project_id", .constraint(QStringLiteral("REFERENCES projects (id) ON DELETE CASCADE"))) \
    C(QString, userId, "user_id") \
    C(QString, role, "role", .defaultsTo(QStringLiteral("member"))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow())


struct ProjectMemberEntry
{
    KORVANE_PROJECT_MEMBERS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const ProjectMemberEntry&) const = default;
};

struct ProjectMembersCompanion
{
    KORVANE_PROJECT_MEMBERS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const ProjectMembersCompanion&) const = default;

    static ProjectMembersCompanion insert(const QString& id, const QString& projectId, const QString& userId);
};

class ProjectMembersTable : public Table<ProjectMemberEntry, ProjectMembersCompanion>
{
public:
    ProjectMembersTable();
};

} // namespace korvane

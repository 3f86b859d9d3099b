/*
 * Declares the table of text bodies attached to projects, each with a revision number, author ids
 * and a nullable deletion time. The row struct and the companion take their fields from the same
 * column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Rows go away with their project through the cascade, whereas setting deleted_at keeps the row in
// place. The body is declared with a maximum length of 20000.
#define KORVANE_PROJECT_PINNED_INFO_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, projectId, "project_id", .constraint(QStringLiteral("REFERENCES projects (id) ON DELETE CASCADE"))) \
    C(QString, body, "body", .length(0, 20000).defaultsTo(QStringLiteral(""))) \
    C(qint64, revision, "revision", .defaultsTo(qint64(1))) \
    C(std::optional<QString>, createdBy, "created_by") \
    C(std::optional<QString>, updatedBy, "updated_by") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct ProjectPinnedInfoEntry
{
    KORVANE_PROJECT_PINNED_INFO_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const ProjectPinnedInfoEntry&) const = default;
};

struct ProjectPinnedInfoCompanion
{
    KORVANE_PROJECT_PINNED_INFO_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const ProjectPinnedInfoCompanion&) const = default;

    static ProjectPinnedInfoCompanion insert(const QString& id, const QString& projectId);
};

class ProjectPinnedInfoTable : public Table<ProjectPinnedInfoEntry, ProjectPinnedInfoCompanion>
{
public:
    ProjectPinnedInfoTable();
};

} // namespace korvane

/*
 * Declares the projects table, whose ids the member, pinned info, section and task tables refer
 * to. One column list supplies the fields of the row struct and the companion.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// The UNIQUE constraint makes the database reject a second project with the same name, whoever
// user_id says it belongs to. Names are declared as 1 to 80 long, and a project with no color
// given gets #33C3B8.
#define KORVANE_PROJECTS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, name, "name", .length(1, 80).constraint(QStringLiteral("UNIQUE"))) \
    C(QString, color, "color", .defaultsTo(QStringLiteral("#33C3B8"))) \
    C(bool, isFavorite, "is_favorite", .booleanCheck().defaultsTo(false)) \
    C(bool, isArchived, "is_archived", .booleanCheck().defaultsTo(false)) \
    C(bool, isEvent, "is_event", .booleanCheck().defaultsTo(false)) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QString>, userId, "user_id")


struct ProjectEntry
{
    KORVANE_PROJECTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const ProjectEntry&) const = default;
};

struct ProjectsCompanion
{
    KORVANE_PROJECTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const ProjectsCompanion&) const = default;

    static ProjectsCompanion insert(const QString& id, const QString& name);
};

class ProjectsTable : public Table<ProjectEntry, ProjectsCompanion>
{
public:
    ProjectsTable();
};

} // namespace korvane

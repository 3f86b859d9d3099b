/*
 * Declares the sections that divide a project. The row struct and the companion draw their fields
 * from one column list, so a column is added in one place.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting a project deletes its sections by cascade. Unlike project names, section names carry no
// UNIQUE constraint, so two sections may share one, and new sections share sort_order 0 until
// given another.
#define KORVANE_SECTIONS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, projectId, "project_id", .constraint(QStringLiteral("REFERENCES projects (id) ON DELETE CASCADE"))) \
    C(QString, name, "name", .length(1, 80)) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(bool, isCollapsed, "is_collapsed", .booleanCheck().defaultsTo(false)) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at") \
    C(std::optional<QString>, userId, "user_id")


struct SectionEntry
{
    KORVANE_SECTIONS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const SectionEntry&) const = default;
};

struct SectionsCompanion
{
    KORVANE_SECTIONS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const SectionsCompanion&) const = default;

    static SectionsCompanion insert(const QString& id, const QString& projectId, const QString& name);
};

class SectionsTable : public Table<SectionEntry, SectionsCompanion>
{
public:
    SectionsTable();
};

} // namespace korvane

/*
 * Declares the filters table, whose row struct, companion struct and column definitions all come
 * from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// The declared lengths are 1 to 80 for name and 1 to 500 for query, so an empty string is out of
// range for both. deletedAt is optional and has no default.
#define KORVANE_FILTERS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(std::optional<QString>, userId, "user_id") \
    C(QString, name, "name", .length(1, 80)) \
    C(QString, query, "query", .length(1, 500)) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct FilterEntry
{
    KORVANE_FILTERS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const FilterEntry&) const = default;
};

struct FiltersCompanion
{
    KORVANE_FILTERS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const FiltersCompanion&) const = default;

    static FiltersCompanion insert(const QString& name, const QString& query);
};

class FiltersTable : public Table<FilterEntry, FiltersCompanion>
{
public:
    FiltersTable();
};

} // namespace korvane

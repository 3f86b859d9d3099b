/*
 * Answers which synced tables and columns exist, reading both from the shared sync schema and
 * adding the id key that the schema's column lists leave out. The column list and its quoted form
 * are built on first use and then kept by table name, the second from the first. Boolean columns
 * come from a separate fixed list.
 */
#include "local_backend/table_catalog.h"

#include "database/sqlite/sql_identifier.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QHash>
#include <QSet>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

const SyncTable* TableCatalog::table(const QString& name)
{
    return powerSyncSchema().table(name);
}

const QList<SyncTable>& TableCatalog::tables()
{
    return powerSyncSchema().tables;
}

const QStringList& TableCatalog::columns(const SyncTable& table)
{
    // Keyed by name alone, so a table's columns are taken to stay the same while the process runs.
    static QHash<QString, QStringList> cache;
    auto found = cache.find(table.name);
    if (found == cache.end())
        found = cache.insert(table.name, QStringList{u"id"_s} + table.columnNames());
    return *found;
}

const QString& TableCatalog::quotedColumns(const SyncTable& table)
{
    static QHash<QString, QString> cache;
    auto found = cache.find(table.name);
    if (found == cache.end())
        found = cache.insert(table.name, quoteIdentifiers(columns(table)));
    return *found;
}

bool TableCatalog::hasColumn(const SyncTable& table, const QString& column)
{
    // Answered first because id isn't among table.columns.
    if (column == u"id"_s)
        return true;
    for (const SyncColumn& candidate : table.columns) {
        if (candidate.name == column)
            return true;
    }
    return false;
}

SyncColumnType TableCatalog::columnType(const SyncTable& table, const QString& column)
{
    for (const SyncColumn& candidate : table.columns) {
        if (candidate.name == column)
            return candidate.type;
    }
    // Reached for id and also for unknown columns, so Text doesn't prove that a column exists;
    // hasColumn tells that.
    return SyncColumnType::Text;
}

bool TableCatalog::isBoolean(const QString& table, const QString& column)
{
    static const QHash<QString, QSet<QString>> booleans{
        {u"projects"_s, {u"is_favorite"_s, u"is_archived"_s, u"is_event"_s}},
        {u"tasks"_s, {u"is_completed"_s, u"is_archived"_s}},
        {u"sections"_s, {u"is_collapsed"_s}},
        {u"task_check_items"_s, {u"is_completed"_s}},
        {u"habits"_s, {u"is_archived"_s}},
        {u"notification_prefs"_s,
         {u"push_enabled"_s, u"mentions"_s, u"assignments"_s, u"comments"_s, u"membership"_s, u"show_preview"_s}},
    };
    // A table not listed yields an empty set, hence false.
    return booleans.value(table).contains(column);
}

} // namespace korvane

#pragma once

#include "database/sync/sync_schema.h"

#include <QString>
#include <QStringList>

namespace korvane {

// The tables the backend serves: the synced tables, each with a text `id` key and
// the synced columns. The only source of table and column names put into SQL.
class TableCatalog
{
public:
    static const SyncTable* table(const QString& name);
    static const QList<SyncTable>& tables();
    // `id` followed by the synced columns (made once per table: rows are read often).
    static const QStringList& columns(const SyncTable& table);
    // The same, quoted and joined with commas, for a SELECT list.
    static const QString& quotedColumns(const SyncTable& table);
    static bool hasColumn(const SyncTable& table, const QString& column);
    static SyncColumnType columnType(const SyncTable& table, const QString& column);
    // Columns the hosted backend types as boolean (stored here as 0/1).
    static bool isBoolean(const QString& table, const QString& column);
};

} // namespace korvane

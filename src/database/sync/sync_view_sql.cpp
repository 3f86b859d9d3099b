#include "database/sync/sync_view_sql.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sync/sync_database.h"
#include "database/sync/upload_queue_table.h"

#include <QSet>

namespace korvane {

namespace {

QString storage(const SyncTable& table)
{
    return quoteIdentifier(SyncDatabase::storageTableName(table.name));
}

QString triggerName(const QString& kind, const SyncTable& table)
{
    return QStringLiteral("sync_%1__%2").arg(kind, table.name);
}

QString queueInsert(const QString& op, const SyncTable& table, const QString& rowId, const QString& data)
{
    return UploadQueueTable::insertEntrySql(op, table.name, rowId, data) + QStringLiteral("; ");
}

// Ends this row's trigger when the storage write before it changed nothing, so no
// entry is queued. (The queue insert is a single-row VALUES, which takes no WHERE.)
QString skipUnlessChanged()
{
    return QStringLiteral("SELECT RAISE(IGNORE) WHERE changes() = 0; ");
}

// SQLite's JSON functions print a REAL with 15 significant digits; the layer's own
// function prints every digit the double needs, so the upload carries the value
// as stored.
QString realJson(const SyncColumn& column)
{
    return QStringLiteral("sync_real_json(NEW.%1)").arg(quoteIdentifier(column.name));
}

// The new value as JSON text.
QString valueJson(const SyncColumn& column)
{
    if (column.type == SyncColumnType::Real)
        return realJson(column);
    return QStringLiteral("json_quote(NEW.%1)").arg(quoteIdentifier(column.name));
}

QString allColumnsJson(const SyncTable& table)
{
    QStringList pairs;
    for (const SyncColumn& column : table.columns) {
        const QString value = column.type == SyncColumnType::Real ? QStringLiteral("json(%1)").arg(realJson(column))
                                                                   : QStringLiteral("NEW.") + quoteIdentifier(column.name);
        pairs << quoteLiteral(column.name) + QStringLiteral(", ") + value;
    }
    return QStringLiteral("json_object(") + pairs.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString changedCondition(const SyncColumn& column)
{
    const QString name = quoteIdentifier(column.name);
    return QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(name);
}

QString changedColumnsJson(const SyncTable& table)
{
    QStringList selects;
    for (const SyncColumn& column : table.columns) {
        selects << QStringLiteral("SELECT %1 AS k, %2 AS v WHERE %3")
                       .arg(quoteLiteral(column.name), valueJson(column), changedCondition(column));
    }
    return QStringLiteral("(SELECT json_group_object(k, json(v)) FROM (") + selects.join(QLatin1String(" UNION ALL "))
        + QStringLiteral("))");
}

QString anyColumnChanged(const QList<SyncColumn>& columns)
{
    QStringList conditions;
    for (const SyncColumn& column : columns)
        conditions << changedCondition(column);
    return conditions.join(QLatin1String(" OR "));
}

QString anyColumnChanged(const SyncTable& table)
{
    return anyColumnChanged(table.columns);
}

// SQLite takes at most 127 arguments per function call; wider tables keep the
// compound form.
constexpr int kMaxPatchFunctionColumns = 42;

// The changed columns as one function call: no JSON work for an unchanged column.
QString patchJsonCall(const SyncTable& table)
{
    QStringList arguments;
    for (const SyncColumn& column : table.columns) {
        const QString name = quoteIdentifier(column.name);
        arguments << quoteLiteral(column.name) << QStringLiteral("NEW.") + name << QStringLiteral("OLD.") + name;
    }
    return QStringLiteral("sync_patch_json(") + arguments.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString assignments(const QList<SyncColumn>& columns)
{
    QStringList parts;
    for (const SyncColumn& column : columns)
        parts << QStringLiteral("%1 = NEW.%1").arg(quoteIdentifier(column.name));
    return parts.join(QLatin1String(", "));
}

struct ColumnsByIndex
{
    QList<SyncColumn> indexed;
    QList<SyncColumn> plain;
};

ColumnsByIndex columnsByIndex(const SyncTable& table)
{
    QSet<QString> indexedNames;
    for (const SyncIndex& index : table.indexes) {
        for (const QString& column : index.columns)
            indexedNames.insert(column);
    }
    ColumnsByIndex columns;
    for (const SyncColumn& column : table.columns)
        (indexedNames.contains(column.name) ? columns.indexed : columns.plain).append(column);
    return columns;
}

// A column under an index is written on its own and only when it changed, so an
// edit of a title leaves the indexes alone. Each has a trigger of its own that
// SQLite compiles into an update only when the update sets that column: an edit
// that does not name it pays nothing for it. (A table with only indexed or only
// plain columns writes them all in one go.)
QList<SyncColumn> separatelyWrittenColumns(const SyncTable& table)
{
    ColumnsByIndex columns = columnsByIndex(table);
    if (columns.plain.isEmpty())
        return {};
    return columns.indexed;
}

QString storageUpdate(const SyncTable& table, const QList<SyncColumn>& columns, const QString& condition)
{
    return QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = OLD.\"id\"%3; ")
        .arg(storage(table), assignments(columns), condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

// The update trigger's own storage write: every column not written separately,
// made also when nothing changed at all so that the row still counts as updated.
QString mainStorageUpdate(const SyncTable& table)
{
    const ColumnsByIndex columns = columnsByIndex(table);
    if (separatelyWrittenColumns(table).isEmpty())
        return storageUpdate(table, table.columns, {});
    return storageUpdate(table, columns.plain,
                         QStringLiteral("(%1 OR NOT (%2))").arg(anyColumnChanged(columns.plain), anyColumnChanged(columns.indexed)));
}

QString columnUpdateTriggerName(const SyncTable& table, const SyncColumn& column)
{
    return triggerName(QStringLiteral("update_") + column.name, table);
}

} // namespace

namespace SyncViewSql {

QString storageColumns(const SyncTable& table)
{
    QStringList columns{QStringLiteral("\"id\" TEXT PRIMARY KEY NOT NULL")};
    for (const SyncColumn& column : table.columns)
        columns << quoteIdentifier(column.name) + QLatin1Char(' ') + sqliteTypeName(column.type);
    return columns.join(QLatin1String(", "));
}

QString storageTable(const SyncTable& table)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(storage(table), storageColumns(table));
}

QString addStorageColumn(const SyncTable& table, const SyncColumn& column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(storage(table), quoteIdentifier(column.name), sqliteTypeName(column.type));
}

QStringList storageIndexes(const SyncTable& table)
{
    // Index names are global to the file, so each is qualified by its storage table.
    QStringList statements;
    for (const SyncIndex& index : table.indexes) {
        const QString name = SyncDatabase::storageTableName(table.name) + QStringLiteral("__") + index.name;
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(quoteIdentifier(name), storage(table), quoteIdentifiers(index.columns));
    }
    return statements;
}

QString view(const SyncTable& table)
{
    const QString columns = quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames());
    return QStringLiteral("CREATE VIEW %1 (%2) AS SELECT %2 FROM %3").arg(quoteIdentifier(table.name), columns, storage(table));
}

QStringList triggerNames(const SyncTable& table)
{
    QStringList names{triggerName(QStringLiteral("insert"), table), triggerName(QStringLiteral("update"), table),
                      triggerName(QStringLiteral("delete"), table)};
    for (const SyncColumn& column : separatelyWrittenColumns(table))
        names << columnUpdateTriggerName(table, column);
    return names;
}

QStringList triggers(const SyncTable& table)
{
    const QStringList names = triggerNames(table);
    const QString viewName = quoteIdentifier(table.name);
    const QString allColumns = quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames());
    const QString newValues = quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames(), QStringLiteral("NEW."));

    // OR IGNORE / OR REPLACE on the view carry over to the storage insert, so the
    // queue entry is written only when the storage insert really changed a row.
    const QString insert = QStringLiteral(
        "CREATE TRIGGER %1 INSTEAD OF INSERT ON %2 FOR EACH ROW BEGIN "
        "INSERT INTO %3 (%4) VALUES (%5); %6%7END")
        .arg(quoteIdentifier(names[0]), viewName, storage(table), allColumns, newValues, skipUnlessChanged(),
             queueInsert(QStringLiteral("PUT"), table, QStringLiteral("NEW.\"id\""), allColumnsJson(table)));

    // The storage write comes first and counts the row as updated even when nothing
    // changed; then one step refuses a new id (the statement's writes are undone)
    // or ends an update that changed nothing before it queues an entry.
    const QString patch = table.columns.size() <= kMaxPatchFunctionColumns ? patchJsonCall(table) : changedColumnsJson(table);
    const QString update = QStringLiteral(
        "CREATE TRIGGER %1 INSTEAD OF UPDATE ON %2 FOR EACH ROW BEGIN %3"
        "SELECT CASE WHEN NEW.\"id\" IS NOT OLD.\"id\" THEN RAISE(ABORT, 'the id of a synced row cannot change')"
        " ELSE RAISE(IGNORE) END WHERE NEW.\"id\" IS NOT OLD.\"id\" OR NOT (%4); %5END")
        .arg(quoteIdentifier(names[1]), viewName, mainStorageUpdate(table), anyColumnChanged(table),
             queueInsert(QStringLiteral("PATCH"), table, QStringLiteral("OLD.\"id\""), patch));

    QStringList columnUpdates;
    for (const SyncColumn& column : separatelyWrittenColumns(table)) {
        columnUpdates << QStringLiteral("CREATE TRIGGER %1 INSTEAD OF UPDATE OF %2 ON %3 FOR EACH ROW BEGIN %4END")
                             .arg(quoteIdentifier(columnUpdateTriggerName(table, column)), quoteIdentifier(column.name),
                                  viewName, storageUpdate(table, {column}, changedCondition(column)));
    }

    const QString remove = QStringLiteral(
        "CREATE TRIGGER %1 INSTEAD OF DELETE ON %2 FOR EACH ROW BEGIN "
        "DELETE FROM %3 WHERE \"id\" = OLD.\"id\"; %4%5END")
        .arg(quoteIdentifier(names[2]), viewName, storage(table), skipUnlessChanged(),
             queueInsert(QStringLiteral("DELETE"), table, QStringLiteral("OLD.\"id\""), QStringLiteral("NULL")));

    return QStringList{insert, update, remove} + columnUpdates;
}

} // namespace SyncViewSql

} // namespace korvane

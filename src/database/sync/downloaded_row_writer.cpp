#include "database/sync/downloaded_row_writer.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_view_sql.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

namespace {

QString downloadedRowRemoveSql(const SyncTable& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?1").arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)));
}

// A row that already stands as sent (most often the echo of our own upload) is
// not written again: no rewrite of the row and its indexes, no change report.
QString downloadedRowWriteSql(const SyncTable& table)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    const QStringList columns = table.columnNames();
    QStringList placeholders;
    QStringList same;
    for (int i = 0; i <= columns.size(); ++i)
        placeholders << QStringLiteral("?%1").arg(i + 1);
    for (int i = 0; i < columns.size(); ++i)
        same << QStringLiteral("%1 IS ?%2").arg(quoteIdentifier(columns.at(i))).arg(i + 2);
    return QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %3 WHERE NOT EXISTS "
                          "(SELECT 1 FROM %1 WHERE \"id\" = ?1 AND %4)")
        .arg(storage, quoteIdentifiers(QStringList{QStringLiteral("id")} + columns),
             placeholders.join(QLatin1String(", ")), same.join(QLatin1String(" AND ")));
}

// Readable data is a JSON object; anything else is skipped with a warning, in the
// same pass that reads the rows.
QString readableData(const QString& table)
{
    return QStringLiteral("(json_valid(s.data) AND json_type(s.data) = 'object' OR sync_skip_unreadable(%1, s.row_id))")
        .arg(quoteLiteral(table));
}

QString jsonColumn(const QString& column)
{
    return QStringLiteral("json_extract(s.data, %1)").arg(quoteLiteral(QStringLiteral("$.\"%1\"").arg(column)));
}

// Where a download's rows wait, their columns read out of the JSON once, while they
// are compared with the stored rows and written: a temporary table of the storage
// table's shape, made once per connection and emptied after each download.
QString stagingTableName(const SyncTable& table)
{
    return QStringLiteral("sync_downloaded__") + table.name;
}

QString staging(const SyncTable& table)
{
    return QStringLiteral("temp.") + quoteIdentifier(stagingTableName(table));
}

// A staged row without data stands for a removal; its columns stay NULL.
const QString kRemoved = QStringLiteral("\"sync_removed__\"");

QString createStagingSql(const SyncTable& table)
{
    return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2, %3 INTEGER NOT NULL)")
        .arg(quoteIdentifier(stagingTableName(table)), SyncViewSql::storageColumns(table), kRemoved);
}

// Every row the query yields, each column extracted once, so the query runs once per
// download. It is materialized: inlined, it would run once per column. A later row of
// an id replaces an earlier one.
QString stageRowsSql(const SyncTable& table, const QString& rowsSql)
{
    QStringList extracted{QStringLiteral("s.row_id")};
    for (const QString& column : table.columnNames())
        extracted << jsonColumn(column);
    extracted << QStringLiteral("s.data IS NULL");
    return QStringLiteral("WITH s AS MATERIALIZED (%1) INSERT OR REPLACE INTO %2 (%3, %4) SELECT %5 FROM s WHERE s.data IS NULL OR %6")
        .arg(rowsSql, staging(table), quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames()), kRemoved,
             extracted.join(QLatin1String(", ")), readableData(table.name));
}

// One row: for each column, 1 when a staged row that stands already brings another
// value. The staged rows drive the join, each finding its stored row by id.
QString changedColumnsSql(const SyncTable& table)
{
    QStringList changed;
    for (const QString& column : table.columnNames())
        changed << QStringLiteral("max(t.%1 IS NOT d.%1)").arg(quoteIdentifier(column));
    return QStringLiteral("SELECT %1 FROM %2 AS d CROSS JOIN %3 AS t WHERE t.\"id\" = d.\"id\" AND NOT d.%4")
        .arg(changed.join(QLatin1String(", ")), staging(table), quoteIdentifier(SyncDatabase::storageTableName(table.name)), kRemoved);
}

// The staged rows not stored as they are: a new one is inserted; a stored one is
// updated where it stands, under its rowid, in the columns this download changes
// alone. Readers that follow rows by rowid see one row changed, and an index of none
// of those columns is left as it is.
QString writeStagedRowsSql(const SyncTable& table, const QStringList& changedColumns)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    const QStringList columns = table.columnNames();
    QStringList same;
    for (const QString& column : columns)
        same << QStringLiteral("t.%1 IS d.%1").arg(quoteIdentifier(column));
    QStringList assignments;
    for (const QString& column : changedColumns)
        assignments << QStringLiteral("%1 = excluded.%1").arg(quoteIdentifier(column));
    const QString onConflict = assignments.isEmpty() ? QStringLiteral("DO NOTHING")
                                                     : QStringLiteral("DO UPDATE SET ") + assignments.join(QLatin1String(", "));
    const QString names = quoteIdentifiers(QStringList{QStringLiteral("id")} + columns);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 AS d WHERE NOT d.%4 AND NOT EXISTS "
                          "(SELECT 1 FROM %1 AS t WHERE t.\"id\" = d.\"id\" AND %5) ON CONFLICT (\"id\") %6")
        .arg(storage, names, staging(table), kRemoved, same.join(QLatin1String(" AND ")), onConflict);
}

// The stored rows of the staged removals, each found by its id.
QString removeStagedRowsSql(const SyncTable& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE \"id\" IN (SELECT d.\"id\" FROM %2 AS d WHERE d.%3)")
        .arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)), staging(table), kRemoved);
}

SqlValue toSqlValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return SqlValue(value.toBool());
    case QJsonValue::Double:
        // Qt keeps a JSON integer as a 64-bit integer; going through double would
        // round anything beyond 2^53.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return SqlValue(value.toInteger());
        return SqlValue(value.toDouble());
    case QJsonValue::String:
        return SqlValue(value.toString());
    case QJsonValue::Array:
        return SqlValue(QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Object:
        return SqlValue(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    default:
        return {};
    }
}

} // namespace

void DownloadedRowWriter::applyFrom(const QString& tableName, const QString& rowsSql, const QList<SqlValue>& values)
{
    const SyncTable* table = m_schema.table(tableName);
    if (!table) {
        qWarning() << "sync: downloaded rows for an unknown table" << tableName << "skipped";
        return;
    }
    Transaction transaction(m_connection);
    Statement(m_connection, createStagingSql(*table)).execute();
    Statement stage(m_connection, stageRowsSql(*table, rowsSql));
    stage.bindAll(values);
    stage.execute();
    Statement(m_connection, writeStagedRowsSql(*table, changedColumns(*table))).execute();
    Statement(m_connection, removeStagedRowsSql(*table)).execute();
    Statement(m_connection, QStringLiteral("DELETE FROM %1").arg(staging(*table))).execute();
    transaction.commit();
}

QStringList DownloadedRowWriter::changedColumns(const SyncTable& table)
{
    const QStringList columns = table.columnNames();
    QStringList changed;
    Statement query(m_connection, changedColumnsSql(table));
    if (!query.step())
        return changed;
    for (int i = 0; i < columns.size(); ++i) {
        if (!query.isNull(i) && query.integer(i) != 0)
            changed << columns.at(i);
    }
    return changed;
}

void DownloadedRowWriter::apply(const QList<DownloadedRow>& rows)
{
    // The statements' text is built once per table, not once per row.
    QHash<QString, QString> writeSql;
    QHash<QString, QString> removeSql;
    Transaction transaction(m_connection);
    for (const DownloadedRow& row : rows) {
        const SyncTable* table = m_schema.table(row.table);
        if (!table) {
            qWarning() << "sync: downloaded row for an unknown table" << row.table << "skipped";
            continue;
        }
        if (!row.data) {
            auto sql = removeSql.find(table->name);
            if (sql == removeSql.end())
                sql = removeSql.insert(table->name, downloadedRowRemoveSql(*table));
            Statement remove(m_connection, *sql);
            remove.bind(1, row.id);
            remove.execute();
            continue;
        }
        auto sql = writeSql.find(table->name);
        if (sql == writeSql.end())
            sql = writeSql.insert(table->name, downloadedRowWriteSql(*table));
        Statement write(m_connection, *sql);
        write.bind(1, row.id);
        for (qsizetype i = 0; i < table->columns.size(); ++i)
            write.bind(int(i) + 2, toSqlValue(row.data->value(table->columns.at(i).name)));
        write.execute();
    }
    transaction.commit();
}

} // namespace korvane

#include "database/sync/downloaded_row_writer.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"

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

// Extracts every column once (a materialized step), then writes only the rows that
// differ from what is stored.
QString downloadedJsonWriteSql(const SyncTable& table, const QString& rowsSql)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    const QStringList columns = table.columnNames();
    QStringList extracted{QStringLiteral("s.row_id")};
    QStringList same;
    for (const QString& column : columns) {
        extracted << jsonColumn(column);
        same << QStringLiteral("t.%1 IS n.%1").arg(quoteIdentifier(column));
    }
    const QString names = quoteIdentifiers(QStringList{QStringLiteral("id")} + columns);
    // Both steps materialized: inlined, the row query would run once per column.
    return QStringLiteral("WITH s AS MATERIALIZED (%3), n (%1) AS MATERIALIZED (SELECT %2 FROM s WHERE s.data IS NOT NULL AND %4) "
                          "INSERT OR REPLACE INTO %5 (%1) SELECT * FROM n WHERE NOT EXISTS "
                          "(SELECT 1 FROM %5 t WHERE t.\"id\" = n.\"id\" AND %6)")
        .arg(names, extracted.join(QLatin1String(", ")), rowsSql, readableData(table.name), storage,
             same.join(QLatin1String(" AND ")));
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
    Statement write(m_connection, downloadedJsonWriteSql(*table, rowsSql));
    write.bindAll(values);
    write.execute();
    Statement remove(m_connection, QStringLiteral("DELETE FROM %1 WHERE \"id\" IN (SELECT s.row_id FROM (%2) s WHERE s.data IS NULL)")
                                       .arg(quoteIdentifier(SyncDatabase::storageTableName(table->name)), rowsSql));
    remove.bindAll(values);
    remove.execute();
    transaction.commit();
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

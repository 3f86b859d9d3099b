#include "database/sync/downloaded_row_writer.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

QString downloadedRowRemoveSql(const SyncTable& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?1").arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)));
}

// A downloaded row that stands already takes the new values in place, under its
// rowid, so the readers that follow rows by rowid see one row changed rather than one
// gone and another come.
QString updateOnConflict(const SyncTable& table)
{
    QStringList assignments;
    for (const QString& column : table.columnNames())
        assignments << QStringLiteral("%1 = excluded.%1").arg(quoteIdentifier(column));
    return QStringLiteral(" ON CONFLICT (\"id\") DO UPDATE SET ") + assignments.join(QLatin1String(", "));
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
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE \"id\" = ?1 AND %4)")
               .arg(storage, quoteIdentifiers(QStringList{QStringLiteral("id")} + columns),
                    placeholders.join(QLatin1String(", ")), same.join(QLatin1String(" AND ")))
        + updateOnConflict(table);
}

// Readable data is a JSON object; anything else is skipped, with a warning from the
// statement that writes every kind of row (the one pass that reads them all).
QString readableData()
{
    return QStringLiteral("json_valid(s.data) AND json_type(s.data) = 'object'");
}

QString readableDataOrWarn(const QString& table)
{
    return QStringLiteral("(%1 OR sync_skip_unreadable(%2, s.row_id))").arg(readableData(), quoteLiteral(table));
}

QString jsonColumn(const QString& column)
{
    return QStringLiteral("json_extract(s.data, %1)").arg(quoteLiteral(QStringLiteral("$.\"%1\"").arg(column)));
}

// A table's columns split by whether an index of its storage table in this file
// names them: the layer's own indexes, the local ones and their WHERE clauses.
struct DownloadedColumns
{
    QStringList indexed;
    QStringList plain;
};

// Read from the indexes' SQL, a column counted as indexed only where its name stands
// as a word: taking a column for indexed by mistake costs speed, never a wrong write.
DownloadedColumns downloadedColumns(Connection& connection, const SyncTable& table)
{
    QStringList indexSql;
    {
        Statement query(connection, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"));
        query.bind(1, SyncDatabase::storageTableName(table.name));
        while (query.step())
            indexSql << query.text(0);
    }
    DownloadedColumns columns;
    for (const QString& column : table.columnNames()) {
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(column)));
        const bool indexed = std::any_of(indexSql.cbegin(), indexSql.cend(), [&](const QString& sql) { return sql.contains(word); });
        (indexed ? columns.indexed : columns.plain) << column;
    }
    return columns;
}

// The rows `rowsSql` yields with every column extracted once, as n: the materialized
// steps of each statement below. Inlined, the row query would run once per column.
QString downloadedRowsCte(const SyncTable& table, const QString& rowsSql, const QString& readable)
{
    QStringList extracted{QStringLiteral("s.row_id")};
    for (const QString& column : table.columnNames())
        extracted << jsonColumn(column);
    return QStringLiteral("WITH s AS MATERIALIZED (%1), n (%2) AS MATERIALIZED (SELECT %3 FROM s WHERE s.data IS NOT NULL AND %4) ")
        .arg(rowsSql, quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames()),
             extracted.join(QLatin1String(", ")), readable);
}

// "t.c IS n.c AND ..." for each column; "1" for none.
QString sameColumns(const QStringList& columns)
{
    QStringList same;
    for (const QString& column : columns)
        same << QStringLiteral("t.%1 IS n.%1").arg(quoteIdentifier(column));
    return same.isEmpty() ? QStringLiteral("1") : same.join(QLatin1String(" AND "));
}

// The downloaded rows that stand already with the same indexed values and differ in
// another column are written where they stand, those other columns alone: SQLite
// leaves an index alone when an update sets none of its columns, so such a write costs
// the rows' own pages and no index page, however large the table.
QString downloadedPlainUpdateSql(const SyncTable& table, const QString& rowsSql, const DownloadedColumns& columns)
{
    QStringList assignments;
    for (const QString& column : columns.plain)
        assignments << QStringLiteral("%1 = n.%1").arg(quoteIdentifier(column));
    return downloadedRowsCte(table, rowsSql, readableData())
        + QStringLiteral("UPDATE %1 AS t SET %2 FROM n WHERE t.\"id\" = n.\"id\" AND %3 AND NOT (%4)")
              .arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)), assignments.join(QLatin1String(", ")),
                   sameColumns(columns.indexed), sameColumns(columns.plain));
}

// Every other downloaded row that differs from what is stored, whole: a new row is
// inserted, a stored one updated in place.
QString downloadedUpsertSql(const SyncTable& table, const QString& rowsSql)
{
    const QString storage = quoteIdentifier(SyncDatabase::storageTableName(table.name));
    return downloadedRowsCte(table, rowsSql, readableDataOrWarn(table.name))
        + QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM n WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE t.\"id\" = n.\"id\" AND %3)")
              .arg(storage, quoteIdentifiers(QStringList{QStringLiteral("id")} + table.columnNames()),
                   sameColumns(table.columnNames()))
        + updateOnConflict(table);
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
    const QStringList statements = statementsFrom(*table, rowsSql);
    Transaction transaction(m_connection);
    for (const QString& sql : statements) {
        Statement statement(m_connection, sql);
        statement.bindAll(values);
        statement.execute();
    }
    transaction.commit();
}

QStringList DownloadedRowWriter::statementsFrom(const SyncTable& table, const QString& rowsSql) const
{
    QStringList statements;
    const DownloadedColumns columns = downloadedColumns(m_connection, table);
    if (!columns.plain.isEmpty())
        statements << downloadedPlainUpdateSql(table, rowsSql, columns);
    statements << downloadedUpsertSql(table, rowsSql);
    statements << QStringLiteral("DELETE FROM %1 WHERE \"id\" IN (SELECT s.row_id FROM (%2) s WHERE s.data IS NULL)")
                      .arg(quoteIdentifier(SyncDatabase::storageTableName(table.name)), rowsSql);
    return statements;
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

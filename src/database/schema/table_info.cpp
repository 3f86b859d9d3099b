/*
 * Answers questions about a declared table and builds its SQL text from the same column list.
 * Declaration order carries through to the CREATE statement and the select list, which is what
 * lets rows be read by position.
 */
#include "database/schema/table_info.h"

#include "database/sqlite/sql_identifier.h"

namespace korvane {

TableInfo::TableInfo(QString name, bool synced, QList<ColumnInfo> columns, QList<QStringList> uniqueKeys)
    : m_name(std::move(name))
    , m_synced(synced)
    , m_columns(std::move(columns))
    , m_uniqueKeys(std::move(uniqueKeys))
{
}

// The pointer refers into this object's own list, so it must not outlive the table. An unknown
// name gives nullptr.
const ColumnInfo* TableInfo::column(const QString& sqlName) const
{
    for (const ColumnInfo& column : m_columns) {
        if (column.sqlName == sqlName)
            return &column;
    }
    return nullptr;
}

QStringList TableInfo::columnNames() const
{
    QStringList names;
    names.reserve(m_columns.size());
    for (const ColumnInfo& column : m_columns)
        names << column.sqlName;
    return names;
}

QString TableInfo::primaryKey() const
{
    for (const ColumnInfo& column : m_columns) {
        if (column.primaryKey)
            return column.sqlName;
    }
    // With no column marked, the first one serves as the key, so the list must not be empty.
    return m_columns.first().sqlName;
}

QString TableInfo::createTableSql() const
{
    QStringList parts;
    for (const ColumnInfo& column : m_columns) {
        QString definition = quoteIdentifier(column.sqlName) + QLatin1Char(' ') + column.sqlType()
            + (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        if (!column.constraint.isEmpty())
            definition += QLatin1Char(' ') + column.constraint;
        parts << definition;
    }
    // Written as a table constraint after all columns, where SQLite requires such clauses to
    // stand.
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(quoteIdentifier(primaryKey()));
    for (const QStringList& key : m_uniqueKeys)
        parts << QStringLiteral("UNIQUE (%1)").arg(quoteIdentifiers(key));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);").arg(quoteIdentifier(m_name), parts.join(QLatin1String(", ")));
}

QString TableInfo::selectList() const
{
    return quoteIdentifiers(columnNames(), quoteIdentifier(aliasedName()) + QLatin1Char('.'));
}

} // namespace korvane

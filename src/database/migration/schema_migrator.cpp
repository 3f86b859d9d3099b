#include "database/migration/schema_migrator.h"

#include "database/korvane_database.h"
#include "database/migration/sql_literal.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"

#include <stdexcept>

namespace korvane {

namespace {

// The DEFAULT an added NOT NULL column needs so that SQLite accepts it on a table
// that already holds rows: the column's client default as a constant. "Now" is
// taken once, at the migration. A UUID default has no constant form (every row
// would share one id), so it gets none; no added column has one.
QString addedColumnDefault(const ColumnInfo& column)
{
    if (column.nullable)
        return {};
    switch (column.defaultKind) {
    case ColumnInfo::DefaultKind::Constant:
    case ColumnInfo::DefaultKind::Now:
        return QStringLiteral(" DEFAULT ") + sqlLiteral(column.clientDefault());
    case ColumnInfo::DefaultKind::Uuid:
    case ColumnInfo::DefaultKind::None:
        break;
    }
    return {};
}

// The column written as the CREATE statement writes it, plus the DEFAULT above.
QString addColumnSql(const TableInfo& table, const ColumnInfo& column)
{
    QString definition = quoteIdentifier(column.sqlName) + QLatin1Char(' ') + column.sqlType()
        + (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL")) + addedColumnDefault(column);
    if (!column.constraint.isEmpty())
        definition += QLatin1Char(' ') + column.constraint;
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(table.actualTableName()), definition);
}

} // namespace

SchemaMigrator::SchemaMigrator(KorvaneDatabase& database, Connection& connection)
    : m_database(database)
    , m_connection(connection)
{
}

std::optional<QString> SchemaMigrator::sqliteObjectType(const QString& name)
{
    return korvane::sqliteObjectType(m_connection, name);
}

bool SchemaMigrator::sqliteObjectExists(const QString& name)
{
    return sqliteObjectType(name).has_value();
}

bool SchemaMigrator::isRealTable(const QString& name)
{
    return sqliteObjectType(name) == QLatin1String("table");
}

bool SchemaMigrator::columnExists(const QString& table, const QString& column)
{
    Statement query(m_connection, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    query.bind(1, table);
    while (query.step()) {
        if (query.text(0) == column)
            return true;
    }
    return false;
}

void SchemaMigrator::createTableIfMissing(const QString& table)
{
    if (!sqliteObjectExists(table))
        execute(tableInfo(table).createTableSql());
}

void SchemaMigrator::createAllTables()
{
    for (const TableInfo* table : m_database.allSchemaEntities())
        createTableIfMissing(table->actualTableName());
}

void SchemaMigrator::addColumnIfMissing(const QString& table, const QString& column)
{
    if (!isRealTable(table) || columnExists(table, column))
        return;
    const TableInfo& info = tableInfo(table);
    const ColumnInfo* definition = info.column(column);
    if (!definition)
        throw std::logic_error(QStringLiteral("no column %1.%2 in the schema").arg(table, column).toStdString());
    execute(addColumnSql(info, *definition));
}

void SchemaMigrator::dropTableIfReal(const QString& table)
{
    if (isRealTable(table))
        execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(table)));
}

void SchemaMigrator::renameTable(const QString& table, const QString& newName)
{
    // Legacy mode keeps SQLite from rewriting (and re-checking) the other schema
    // objects that name the table; the flag is per connection, so it is always reset.
    execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(table), quoteIdentifier(newName)));
    } catch (...) {
        execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
}

void SchemaMigrator::execute(const QString& sql)
{
    m_connection.execute(sql);
}

const TableInfo& SchemaMigrator::tableInfo(const QString& name) const
{
    for (const TableInfo* table : m_database.allSchemaEntities()) {
        if (table->actualTableName() == name)
            return *table;
    }
    throw std::logic_error(QStringLiteral("no table %1 in the schema").arg(name).toStdString());
}

} // namespace korvane

#include "database/migration/null_default_repair.h"

#include "database/migration/file_index.h"

#include "database/migration/schema_migrator.h"
#include "database/migration/sql_literal.h"
#include "database/schema/table_info.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"

#include <QDebug>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace korvane {

namespace {

struct RepairedColumns
{
    const char* table;
    QStringList columns;
};

const QList<RepairedColumns>& repairedColumns()
{
    static const QList<RepairedColumns> repairs{
        {"tasks", {"priority", "is_completed", "is_archived", "sort_order", "revision"}},
        {"projects", {"color", "is_favorite", "is_archived", "is_event", "sort_order"}},
        {"sections", {"sort_order", "is_collapsed"}},
        {"task_check_items", {"priority", "is_completed", "sort_order"}},
        {"labels", {"color"}},
        {"project_members", {"role"}},
    };
    return repairs;
}

QString anyNullTest(const QStringList& columns)
{
    QStringList nullTests;
    for (const QString& column : columns)
        nullTests << quoteIdentifier(column) + QStringLiteral(" IS NULL");
    return nullTests.join(QLatin1String(" OR "));
}

// Whether any row needs the repair: asked first, because the UPDATE would take the
// write lock even when it changes nothing.
QString needsRepairSql(const TableInfo& table, const QStringList& columns)
{
    return QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(quoteIdentifier(table.actualTableName()), anyNullTest(columns));
}

// SET c = COALESCE(c, <client default>) for each column, on the rows where any is NULL.
QString repairSql(const TableInfo& table, const QStringList& columns)
{
    QStringList assignments;
    for (const QString& column : columns) {
        const ColumnInfo* info = table.column(column);
        if (!info || info->defaultKind != ColumnInfo::DefaultKind::Constant)
            throw std::logic_error(QStringLiteral("no constant default for %1.%2").arg(table.actualTableName(), column).toStdString());
        const QString name = quoteIdentifier(column);
        assignments << QStringLiteral("%1 = COALESCE(%1, %2)").arg(name, sqlLiteral(info->clientDefault()));
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(quoteIdentifier(table.actualTableName()), assignments.join(QLatin1String(", ")), anyNullTest(columns));
}

// The CREATE statement exactly as SQLite keeps it, so that a definition that changed
// (another column checked) is told apart from the current one.
QString repairIndexSql(const QString& index, const QString& table, const QStringList& columns)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3) WHERE %4")
        .arg(quoteIdentifier(index), quoteIdentifier(table), quoteIdentifiers(columns), anyNullTest(columns));
}

// The partial index holds only rows with a NULL to repair, so it is empty in a sound
// file: inserts and updates pay one test each, and the check reads no table page.
// Made where missing or out of date; the tables behind the sync layer's views are
// never replaced, and a local table rebuilt by a schema step gets it again here.
void ensureRepairIndex(Connection& connection, const SchemaObjects& objects, const QString& table,
                       const QStringList& columns)
{
    const QString index = QStringLiteral("korvane_null_check__") + table;
    ensureFileIndex(connection, objects, index, repairIndexSql(index, table, columns));
}

void bestEffortRepair(Connection& connection, const QString& check, const QString& sql)
{
    bool needed = false;
    {
        Statement query(connection, check);
        needed = query.step() && query.integer(0) != 0;
    }
    if (needed)
        connection.execute(sql);
}

void logSkipped(const char* what, const DatabaseError& error)
{
    qDebug().noquote() << QString(QString::fromLatin1(what) + QString::fromUtf8(error.what()));
}

} // namespace

void repairNullDefaults(SchemaMigrator& migrator, Connection& connection, const SchemaObjects& objects)
{
    for (const RepairedColumns& repair : repairedColumns()) {
        const TableInfo& table = migrator.tableInfo(QString::fromLatin1(repair.table));
        // Without the index the check still answers, only by reading the table.
        try {
            if (const std::optional<QString> stored = storedTable(objects, table.actualTableName()))
                ensureRepairIndex(connection, objects, *stored, repair.columns);
        } catch (const DatabaseError& error) {
            logSkipped("null-default check index skipped: ", error);
        }
        try {
            bestEffortRepair(connection, needsRepairSql(table, repair.columns), repairSql(table, repair.columns));
        } catch (const DatabaseError& error) {
            logSkipped("null-default repair skipped: ", error);
        }
    }
}

} // namespace korvane

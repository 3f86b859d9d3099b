/*
 * Builds SQLite files that look as if an older schema version had written them, and offers plain
 * reads to check what became of them. The old tables are derived from the current TableInfo
 * definitions, with two version lists deciding which tables and columns to leave out, and are then
 * filled with predictable rows. One writer makes every table real. The other lets the sync layer
 * create its views first, downloads rows into some of them, and adds only the tables that are not
 * synced. Both set user_version last, and startUp opens the finished file through the sync layer.
 */
#include "legacy_database_file.h"

#include "database/open_korvane_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QJsonObject>

#include <memory>
#include <vector>

namespace korvane::test {

namespace {

struct TableSince
{
    const char* table;
    int version;
};

struct ColumnSince
{
    const char* table;
    const char* column;
    int version;
};

// The version that first had each table (1: the first schema).
const QList<TableSince> kTablesAdded{
    {"projects", 1}, {"labels", 1}, {"tasks", 1}, {"task_labels", 1},
    {"filters", 3}, {"settings", 3}, {"activity_log", 3},
    {"profiles", 5}, {"project_members", 5},
    {"sections", 7},
    {"task_check_items", 12}, {"task_comments", 12},
    {"member_profiles", 17},
    {"habits", 18}, {"habit_entries", 18},
    {"task_comment_mentions", 20}, {"project_pinned_info", 20}, {"mention_receipts", 20},
    {"task_edit_conflicts", 22}, {"task_patch_intents", 22},
    {"notifications", 23}, {"notification_prefs", 23}, {"notification_receipts", 23},
    {"attachments", 24}, {"pending_attachment_uploads", 24},
};

// Columns that a version added to a table that existed before it.
const QList<ColumnSince> kColumnsAdded{
    {"tasks", "deleted_at", 2}, {"projects", "is_favorite", 2},
    {"tasks", "recurrence_rule", 4},
    {"tasks", "user_id", 5}, {"projects", "user_id", 5}, {"labels", "user_id", 5}, {"labels", "updated_at", 5},
    {"tasks", "section_id", 7},
    {"profiles", "email", 9},
    {"tasks", "deadline", 10},
    {"profiles", "view_prefs", 11},
    {"tasks", "assignee_user_id", 12},
    {"tasks", "reminder_at", 13}, {"task_check_items", "due_date", 13}, {"task_check_items", "priority", 13},
    {"tasks", "is_archived", 15},
    {"tasks", "location", 16}, {"tasks", "ends_at", 16}, {"tasks", "fee_amount", 16}, {"tasks", "fee_currency", 16},
    {"projects", "is_event", 16},
    {"tasks", "revision", 22}, {"tasks", "updated_by_user_id", 22},
};

// A table missing from kTablesAdded counts as version 1, so it appears in every old file from
// version 1 on. A table added by a later version must therefore be listed. For example, sections
// gives 7, so a version 6 file skips it and a version 7 file has it.
int tableSince(const QString& table)
{
    for (const TableSince& entry : kTablesAdded) {
        if (table == QLatin1String(entry.table))
            return entry.version;
    }
    return 1;
}

// An unlisted column gives 0, which is below every schema version, so it is as old as its table.
// For example, deadline of tasks gives 10: a version 9 file lacks the column, a version 10 file
// has it.
int columnSince(const QString& table, const QString& column)
{
    for (const ColumnSince& entry : kColumnsAdded) {
        if (table == QLatin1String(entry.table) && column == QLatin1String(entry.column))
            return entry.version;
    }
    return 0;
}

// KORVANE_SCHEMA_TABLES expands the local macro once per table, and only the class name is used
// here. The list is built on the first call and lives until the program ends, so callers may keep
// references to its entries.
const std::vector<std::unique_ptr<TableInfo>>& schemaTables()
{
    static const auto tables = [] {
        std::vector<std::unique_ptr<TableInfo>> list;
#define KORVANE_FIXTURE_TABLE(Class, field, sql) list.push_back(std::make_unique<Class>());
        KORVANE_SCHEMA_TABLES(KORVANE_FIXTURE_TABLE)
#undef KORVANE_FIXTURE_TABLE
        return list;
    }();
    return tables;
}

// Looks only at column versions and does not ask whether the table itself existed yet; callers
// check tableSince first. The columns keep the order of the current definition.
QList<ColumnInfo> columnsAt(const TableInfo& table, int version)
{
    QList<ColumnInfo> columns;
    for (const ColumnInfo& column : table.columns()) {
        if (columnSince(table.actualTableName(), column.sqlName) <= version)
            columns << column;
    }
    return columns;
}

// Types, nullability and constraints come from the current definition; only the set of columns and
// the membership key depend on the version.
QString oldCreateSql(const TableInfo& table, int version)
{
    QStringList parts;
    for (const ColumnInfo& column : columnsAt(table, version)) {
        parts << quoteIdentifier(column.sqlName) + QLatin1Char(' ') + column.sqlType()
                + (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"))
                + (column.constraint.isEmpty() ? QString() : QString(QLatin1Char(' ') + column.constraint));
    }
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(quoteIdentifier(table.primaryKey()));
    // Memberships became unique per project and user only with version 8.
    const bool uniqueKeysYet = table.actualTableName() != QLatin1String("project_members") || version >= 8;
    // A project_members table before version 8 gets no UNIQUE clause, so extraSql can add
    // duplicate memberships to it. For other tables the current unique keys apply at any version.
    for (const QStringList& key : table.uniqueKeys()) {
        if (uniqueKeysYet)
            parts << QStringLiteral("UNIQUE (%1)").arg(quoteIdentifiers(key));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.actualTableName()), parts.join(QLatin1String(", ")));
}

// Sample values: the primary key names the table, other values differ from every
// client default, so a repair or a default that touched them would show.
SqlValue sampleValue(const TableInfo& table, const ColumnInfo& column, int row)
{
    // Gives keys such as "tasks-0" and "tasks-1", unique within a table and predictable for a test
    // that looks a row up.
    if (column.primaryKey)
        return QStringLiteral("%1-%2").arg(table.actualTableName()).arg(row);
    // Nullable columns get a value too, so a lost value cannot pass for an original NULL. A text
    // column that refers to another table holds its own name, such as "section_id-0" and not
    // "sections-0", so sample rows do not point at one another.
    switch (column.kind) {
    case ColumnKind::Text:
        return QStringLiteral("%1-%2").arg(column.sqlName).arg(row);
    case ColumnKind::Integer:
        // Rows 0 and 1 get 2 and 3 here, and 1.5 and 2.5 for Real.
        return qint64(row + 2);
    case ColumnKind::Real:
        return 1.5 + row;
    case ColumnKind::Boolean:
        return qint64(1);
    case ColumnKind::DateTime:
        return qint64(1700000000000) + row;
    }
    return {};
}

void insertSampleRows(Connection& connection, const TableInfo& table, int version)
{
    // Uses the same filter as oldCreateSql, so the INSERT names exactly the columns that the old
    // table was created with.
    const QList<ColumnInfo> columns = columnsAt(table, version);
    QStringList names;
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i) {
        names << columns.at(i).sqlName;
        // SQLite numbers parameters from 1, so column i is bound to ?(i + 1) here and in the loop
        // below.
        placeholders << QStringLiteral("?%1").arg(i + 1);
    }
    for (int row = 0; row < kFixtureRows; ++row) {
        Statement insert(connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(quoteIdentifier(table.actualTableName()), quoteIdentifiers(names),
                                              placeholders.join(QLatin1String(", "))));
        for (int i = 0; i < columns.size(); ++i)
            insert.bind(i + 1, sampleValue(table, columns.at(i), row));
        insert.execute();
    }
}

// With version 0 no table is written, as the lowest table version is 1; the file then holds only
// what extraSql creates.
void writeRealTables(const QString& path, int version, const QString& extraSql)
{
    Connection connection(path);
    for (const auto& table : schemaTables()) {
        if (tableSince(table->actualTableName()) > version)
            continue;
        connection.execute(oldCreateSql(*table, version));
        insertSampleRows(connection, *table, version);
    }
    // The index needs project_members, which exists from version 5, so the check for 8 also
    // guarantees its table.
    if (version >= 8) {
        connection.execute(QStringLiteral("CREATE UNIQUE INDEX project_members_project_id_user_id_unique "
                                          "ON project_members(project_id, user_id)"));
    }
    // Runs after the sample rows, so it can change or delete them. A user_version set in it would
    // be overwritten below.
    if (!extraSql.isEmpty())
        connection.execute(extraSql);
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Booleans and dates are sampled as integers and stay numbers in the JSON: a Boolean arrives as 1,
// not as true. A value that is neither integer, real nor text becomes null.
QJsonValue jsonValue(const SqlValue& value)
{
    if (value.isInteger())
        return QJsonValue(value.toInteger());
    if (value.isReal())
        return QJsonValue(value.toReal());
    if (value.isText())
        return QJsonValue(value.toText());
    return QJsonValue(QJsonValue::Null);
}

void writeSyncedFile(const QString& path, int version, const QString& extraSql)
{
    // Must come first: it creates the views that the downloaded rows are read through, and the
    // connection used for everything after.
    auto sync = bootstrapPowerSync(powerSyncSchema(), path);
    QList<DownloadedRow> rows;
    for (const auto& table : schemaTables()) {
        if (!viewsWithDownloadedRows().contains(table->actualTableName()))
            continue;
        for (int row = 0; row < kFixtureRows; ++row) {
            QJsonObject data;
            // Takes all current columns rather than columnsAt, because the views follow the
            // current sync schema whatever the version. The key is left out of the data, since it
            // travels as the row's id.
            for (const ColumnInfo& column : table->columns()) {
                if (!column.primaryKey)
                    data.insert(column.sqlName, jsonValue(sampleValue(*table, column, row)));
            }
            rows << DownloadedRow{table->actualTableName(), sampleValue(*table, *table->column(QStringLiteral("id")), row).toText(), data};
        }
    }
    sync->applyDownloadedRows(rows);

    Connection& connection = sync->connection();
    for (const auto& table : schemaTables()) {
        // A synced name is already taken by a view, so CREATE TABLE would fail on it. The
        // remaining tables still follow the version, as in writeRealTables.
        if (table->isSynced() || tableSince(table->actualTableName()) > version)
            continue;
        connection.execute(oldCreateSql(*table, version));
        insertSampleRows(connection, *table, version);
    }
    // The backup tables depend only on the version being above 0, not on the suffix in their
    // names. Each one holds two rows.
    if (version > 0) {
        connection.execute(QStringLiteral(
            "CREATE TABLE habits_backup_v18 (id TEXT, name TEXT);"
            "INSERT INTO habits_backup_v18 VALUES ('h1', 'Бег'), ('h2', 'Чтение');"
            "CREATE TABLE habit_entries_backup_v18 (id TEXT, habit_id TEXT, date_key INTEGER);"
            "INSERT INTO habit_entries_backup_v18 VALUES ('e1', 'h1', 20240101), ('e2', 'h1', 20240102);"
            "CREATE TABLE filters_backup_v20 (id TEXT, name TEXT, query TEXT);"
            "INSERT INTO filters_backup_v20 VALUES ('f1', 'Сегодня', 'today'), ('f2', 'Важное', 'p1');"));
    }
    if (!extraSql.isEmpty())
        connection.execute(extraSql);
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace

// The question mark is reached only by a value outside the enum.
const char* kindName(LegacyFileKind kind)
{
    switch (kind) {
    case LegacyFileKind::PreSync:
        return "pre-sync";
    case LegacyFileKind::Unparked:
        return "unparked";
    case LegacyFileKind::SyncViews:
        return "views";
    }
    return "?";
}

QStringList syncedTableNames()
{
    return powerSyncSchema().tableNames();
}

// Written out by hand, not derived from the schema, so a new local-only table has to be added
// here.
QStringList localOnlyTableNames()
{
    return {"settings", "member_profiles", "mention_receipts", "task_patch_intents", "notification_receipts",
            "pending_attachment_uploads"};
}

// These names must also exist in powerSyncSchema, as the rows are downloaded into its views.
QStringList viewsWithDownloadedRows()
{
    return {"tasks", "projects", "activity_log", "habits", "filters"};
}

// PreSync and Unparked write identical files and differ only in how startUp opens them, so a test
// has to pass the same kind to both.
void writeLegacyFile(const QString& path, int version, LegacyFileKind kind, const QString& extraSql)
{
    if (kind == LegacyFileKind::SyncViews)
        writeSyncedFile(path, version, extraSql);
    else
        writeRealTables(path, version, extraSql);
}

// Each object is built from the one before it. StartedDatabase declares its members in the same
// order, so they are destroyed in reverse: database object, query connection, sync layer.
StartedDatabase startUp(const QString& path, LegacyFileKind kind)
{
    StartedDatabase started;
    started.sync = kind == LegacyFileKind::Unparked ? SyncDatabase::open(path, powerSyncSchema())
                                                    : bootstrapPowerSync(powerSyncSchema(), path);
    started.connection = openKorvaneConnection(*started.sync);
    started.db = std::make_unique<KorvaneDatabase>(*started.connection);
    return started;
}

std::optional<QString> objectType(Connection& connection, const QString& name)
{
    return sqliteObjectType(connection, name);
}

// COUNT(*) yields exactly one row even for an empty table, so a single step is enough. The name
// cannot be bound as a parameter and is quoted instead; views can be counted too.
int rowCount(Connection& connection, const QString& table)
{
    Statement count(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(table)));
    count.step();
    return int(count.integer(0));
}

QStringList columnNames(Connection& connection, const QString& table)
{
    Statement query(connection, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    query.bind(1, table);
    QStringList names;
    while (query.step())
        names << query.text(0);
    return names;
}

// SQLite reports 0 for a file whose version was never set.
int userVersion(Connection& connection)
{
    Statement query(connection, QStringLiteral("PRAGMA user_version"));
    query.step();
    return int(query.integer(0));
}

// An underscore in LIKE matches any character, so it is escaped; otherwise a table named "synced"
// would be hidden as well. Views are left out by type, and the sorting lets tests compare with a
// fixed list.
QStringList realTables(Connection& connection)
{
    Statement query(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sync\\_%' ESCAPE '\\' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                               "ORDER BY name"));
    QStringList names;
    while (query.step())
        names << query.text(0);
    return names;
}

} // namespace korvane::test

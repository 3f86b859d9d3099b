/*
 * Brings the database file from disk to an open sync database. bootstrapPowerSync runs the stages
 * in a fixed order: it makes the directory, turns away a file with a newer schema version, clears
 * real tables from names the sync layer's views need, and hands that same connection to
 * SyncDatabase. The version check comes before the clearing because the clearing renames and drops
 * tables, which must not happen to a newer file. A DatabaseError from these later stages goes
 * through throwIfBusy before it is rethrown.
 */
#include "database/open_korvane_connection.h"

#include "database/database_busy_error.h"
#include "database/korvane_database.h"
#include "database/migration/newer_schema_error.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvane {

namespace {

void dropTable(Connection& connection, const QString& table)
{
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(table)));
}

void renameTable(Connection& connection, const QString& table, const QString& backup)
{
    // Legacy mode keeps SQLite from rewriting references to the table in other
    // schema objects (the old views and triggers that may name it).
    connection.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        connection.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(table), quoteIdentifier(backup)));
    } catch (...) {
        // The connection stays in use after a failed rename, and stashLocalTable catches the
        // error, so the flag must not be left on.
        connection.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    connection.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
}

} // namespace

QString korvaneDatabaseFile()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(directory).filePath(QStringLiteral("dunmarsh.sqlite"));
}

void stashLocalTable(Connection& connection, const QString& table, const QString& backup)
{
    try {
        // A missing name gives nullopt and a view gives "view". Neither equals "table", so a file
        // that is already prepared passes through unchanged.
        if (sqliteObjectType(connection, table) != QLatin1String("table"))
            return;
        // The first parked copy wins: with habits_backup_v18 present, a real habits table found
        // later is dropped, not merged. Any kind of object under the backup name counts as taken.
        if (!sqliteObjectType(connection, backup)) {
            renameTable(connection, table, backup);
            qInfo() << "database: parked the old table" << table << "as" << backup;
            return;
        }
        qWarning() << "database: dropping the old table" << table << "because" << backup << "already holds an earlier copy";
        dropTable(connection, table);
    } catch (const DatabaseError& error) {
        // A failed lookup, rename or drop all end here. The drop is tried once more because a
        // table left in place would keep the name a view needs.
        qWarning() << "database: could not park" << table << "- dropping it:" << error.what();
        try {
            dropTable(connection, table);
        } catch (const DatabaseError& dropError) {
            qWarning() << "database: could not drop" << table << "either; it stays:" << dropError.what();
        }
    }
}

void prepareKorvaneDatabaseForPowerSync(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    Connection connection(path, Connection::OpenMode::ReadWrite);
    prepareKorvaneDatabaseForPowerSync(connection);
}

void prepareKorvaneDatabaseForPowerSync(Connection& connection)
{
    // Unlike the three tables below, this one is not parked, so its rows are lost. An error here
    // also reaches the caller, while stashLocalTable swallows its own.
    if (sqliteObjectType(connection, QStringLiteral("activity_log")) == QLatin1String("table")) {
        qInfo() << "database: dropping the old local activity_log table";
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS activity_log"));
    }
    stashLocalTable(connection, QStringLiteral("habits"), QStringLiteral("habits_backup_v18"));
    stashLocalTable(connection, QStringLiteral("habit_entries"), QStringLiteral("habit_entries_backup_v18"));
    stashLocalTable(connection, QStringLiteral("filters"), QStringLiteral("filters_backup_v20"));
}

void refuseNewerFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    // The inner scope closes the read-only connection before the caller opens its own for writing.
    int version = 0;
    {
        Connection connection(path, Connection::OpenMode::ReadOnly);
        Statement query(connection, QStringLiteral("PRAGMA user_version"));
        query.step();
        version = int(query.integer(0));
    }
    // SQLite reports user_version 0 for a file that never had one set, so a new or unversioned
    // file passes, as does an equal version.
    if (version <= KorvaneDatabase::kSchemaVersion)
        return;
    qWarning() << "database: the file has schema version" << version << "but this build knows only up to"
               << KorvaneDatabase::kSchemaVersion << "- refusing to open it, nothing was changed";
    throw NewerSchemaError(version, KorvaneDatabase::kSchemaVersion);
}

std::unique_ptr<SyncDatabase> bootstrapPowerSync(const SyncSchema& schema, const QString& path)
{
    const QString directory = QFileInfo(path).absolutePath();
    // mkpath also returns true when the directory already exists.
    if (!QDir().mkpath(directory))
        throw DatabaseError(14 /* SQLITE_CANTOPEN */, QStringLiteral("cannot create the directory %1").arg(directory));
    try {
        refuseNewerFile(path);
        // One connection for both: each connection reads the whole schema once, and
        // the schema is large (the sync layer's triggers).
        auto connection = std::make_unique<Connection>(path);
        prepareKorvaneDatabaseForPowerSync(*connection);
        return SyncDatabase::open(std::move(connection), schema);
    } catch (const DatabaseError& error) {
        // A lock held by another process leaves here as DatabaseBusyError; any other database
        // error continues to the plain rethrow below.
        throwIfBusy(error);
        throw;
    }
}

std::unique_ptr<QueryConnection> openKorvaneConnection(SyncDatabase& database)
{
    return std::make_unique<QueryConnection>(database);
}

} // namespace korvane

#pragma once

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane::test {

enum class LegacyFileKind {
    // Every table of that version is a real table: a file from before the sync layer.
    PreSync,
    // Like PreSync, but opened by the sync layer without the preparation that parks
    // habits, habit_entries and filters and drops activity_log (as when parking failed).
    Unparked,
    // Opened by the sync layer before: synced names are views with downloaded rows, the
    // local-only tables of that version are real, and the three legacy backup tables
    // of an earlier start wait for their readers.
    SyncViews,
};

const char* kindName(LegacyFileKind kind);

QStringList syncedTableNames();
QStringList localOnlyTableNames();

// Rows the fixture puts into each table it writes (and downloads into each view).
constexpr int kFixtureRows = 2;
// Views into which a SyncViews file has rows downloaded.
QStringList viewsWithDownloadedRows();

// Writes a file as Korvane left it at schema version `version`; the old tables are
// the current definitions without the columns and tables that later versions added.
// `extraSql` runs last, before the version is set.
void writeLegacyFile(const QString& path, int version, LegacyFileKind kind, const QString& extraSql = {});

// The window's start-up: preparation and sync layer, query connection, database
// object. Nothing reaches the database object yet, so the migration has not run.
struct StartedDatabase
{
    std::unique_ptr<SyncDatabase> sync;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> db;

    Connection& raw() { return sync->connection(); }
};
StartedDatabase startUp(const QString& path, LegacyFileKind kind = LegacyFileKind::PreSync);

// Plain reads of the file, bypassing the database object.
std::optional<QString> objectType(Connection& connection, const QString& name);
int rowCount(Connection& connection, const QString& table);
QStringList columnNames(Connection& connection, const QString& table);
int userVersion(Connection& connection);
// Real tables other than the sync layer's own.
QStringList realTables(Connection& connection);

} // namespace korvane::test

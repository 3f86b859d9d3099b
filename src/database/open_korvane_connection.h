#pragma once

#include "database/sqlite/schema_objects.h"
#include "database/sync/sync_database.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class Connection;
class QueryConnection;

// "dunmarsh.sqlite" in the application-support directory. Neither creates nor opens it.
QString korvaneDatabaseFile();

// Clears an older file of the real tables that would stand where the sync layer's
// views go: a real activity_log is dropped, real habits, habit_entries and filters
// are parked under backup names for their one-time readers. Does nothing when the
// file does not exist. Throws DatabaseError when the file cannot be opened or read.
void prepareKorvaneDatabaseForPowerSync(const QString& path);
// The same on an open connection to the file.
void prepareKorvaneDatabaseForPowerSync(Connection& connection);

// Renames a real table to its backup name (or drops it when a backup is already
// there). Never throws: a failure drops the table, and a failed drop is logged.
void stashLocalTable(Connection& connection, const QString& table, const QString& backup);

// Throws NewerSchemaError, before anything is written, when the file carries a
// schema version newer than this build's. Does nothing when there is no file.
void refuseNewerFile(const QString& path);

// Refuses a newer file, prepares the file and opens it with the sync layer. The
// directory is created first. Throws DatabaseBusyError when another process keeps
// the write lock that the opening needs.
std::unique_ptr<SyncDatabase> bootstrapPowerSync(const SyncSchema& schema, const QString& path = korvaneDatabaseFile());

// The connection the database object runs its statements on.
std::unique_ptr<QueryConnection> openKorvaneConnection(SyncDatabase& database);

} // namespace korvane

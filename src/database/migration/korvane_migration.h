#pragma once

#include "database/migration/schema_migrator.h"

#include <QString>

namespace korvane {

class Connection;
class KorvaneDatabase;
struct MigrationStep;

// Brings the file to the current schema version: creates a new file's tables,
// upgrades an older file step by step, and repairs stored values before use.
// A file written by a newer version is refused untouched (NewerSchemaError).
class KorvaneMigration
{
public:
    KorvaneMigration(KorvaneDatabase& database, Connection& connection);

    // Runs once per database object, before its first statement. Throws
    // NewerSchemaError, or DatabaseError when a step fails (that step is rolled
    // back and the file keeps the version of the last step that completed).
    void run();

private:
    void onCreate();
    void onUpgrade(int fileVersion);
    void runStep(const MigrationStep& step);
    void beforeOpen();

    int userVersion();
    void setUserVersion(int version);

    Connection& m_connection;
    SchemaMigrator m_migrator;
};

} // namespace korvane

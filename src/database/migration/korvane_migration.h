#pragma once

namespace korvane {

class Connection;
class KorvaneDatabase;

// Brings the file to the current schema version: creates a new file's tables,
// upgrades an older file step by step, and repairs stored values before use.
class KorvaneMigration
{
public:
    KorvaneMigration(KorvaneDatabase& database, Connection& connection);

    // Runs once per database object, before its first statement.
    void run();

private:
    void onCreate();

    KorvaneDatabase& m_database;
    Connection& m_connection;
};

} // namespace korvane

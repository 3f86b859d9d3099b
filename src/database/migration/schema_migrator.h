#pragma once

#include <QString>

#include <optional>

namespace korvane {

class Connection;
class KorvaneDatabase;
class TableInfo;

// The schema operations the migration steps are made of. Every change is guarded
// so that it acts only where it can: a synced name in a file opened through the
// sync layer is a view, and a view is never altered, dropped or replaced here.
class SchemaMigrator
{
public:
    SchemaMigrator(KorvaneDatabase& database, Connection& connection);

    // "table", "view", "index" or "trigger"; nullopt when no object has the name.
    std::optional<QString> sqliteObjectType(const QString& name);
    bool sqliteObjectExists(const QString& name);
    bool isRealTable(const QString& name);
    // Exact, case-sensitive match of the column name.
    bool columnExists(const QString& table, const QString& column);

    // Creates the table from its current definition where no object has its name.
    void createTableIfMissing(const QString& table);
    // Every table of the schema, in schema order.
    void createAllTables();
    // Adds the column (current definition) where the table is real and lacks it.
    void addColumnIfMissing(const QString& table, const QString& column);
    void dropTableIfReal(const QString& table);
    // Renames without rewriting references in other schema objects.
    void renameTable(const QString& table, const QString& newName);

    void execute(const QString& sql);

    // The current definition of a table of the schema; throws for an unknown name.
    const TableInfo& tableInfo(const QString& name) const;

private:
    KorvaneDatabase& m_database;
    Connection& m_connection;
};

} // namespace korvane

#include "database/migration/korvane_migration.h"

#include "database/korvane_database.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"

#include <sqlite3.h>

namespace korvane {

namespace {

int userVersion(Connection& connection)
{
    Statement query(connection, QStringLiteral("PRAGMA user_version"));
    query.step();
    return int(query.integer(0));
}

void setUserVersion(Connection& connection, int version)
{
    connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace

KorvaneMigration::KorvaneMigration(KorvaneDatabase& database, Connection& connection)
    : m_database(database)
    , m_connection(connection)
{
}

void KorvaneMigration::run()
{
    const int version = userVersion(m_connection);
    if (version == KorvaneDatabase::kSchemaVersion)
        return;
    if (version > KorvaneDatabase::kSchemaVersion) {
        throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("the file has schema version %1, newer than %2")
                                                 .arg(version)
                                                 .arg(KorvaneDatabase::kSchemaVersion));
    }
    if (version == 0) {
        Transaction transaction(m_connection);
        onCreate();
        setUserVersion(m_connection, KorvaneDatabase::kSchemaVersion);
        transaction.commit();
        return;
    }
    throw DatabaseError(SQLITE_CANTOPEN, QStringLiteral("upgrading schema version %1 is not supported").arg(version));
}

void KorvaneMigration::onCreate()
{
    // A synced name already stands as the sync layer's view, so its CREATE does
    // nothing; the local-only tables are created for real.
    for (const TableInfo* table : m_database.allSchemaEntities())
        m_connection.execute(table->createTableSql());
}

} // namespace korvane

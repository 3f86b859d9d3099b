#include "database/query_connection.h"

#include "database/sync/sync_database.h"

namespace korvane {

QueryConnection::QueryConnection(SyncDatabase& database)
    : m_database(database)
{
    connect(&database, &SyncDatabase::tablesUpdated, this, &QueryConnection::tablesUpdated);
}

Connection& QueryConnection::connection()
{
    return m_database.connection();
}

} // namespace korvane

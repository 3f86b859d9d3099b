/*
 * Joins two sources of table changes into one tablesUpdated signal. Reports from the sync database
 * are passed on as they are; tables the watcher reports are first marked unknown in rowChanges, so
 * directly connected listeners find the mark already set.
 */
#include "database/query_connection.h"

#include "database/sync/sync_database.h"
#include "database/sync/table_change_watcher.h"

namespace korvane {

QueryConnection::QueryConnection(SyncDatabase& database)
    : m_database(database)
    , m_changeWatcher(std::make_unique<TableChangeWatcher>(database))
{
    connect(&database, &SyncDatabase::tablesUpdated, this, &QueryConnection::tablesUpdated);
    connect(m_changeWatcher.get(), &TableChangeWatcher::tablesChanged, this, [this](const QStringList& tables) {
        // Another connection wrote them: which rows is not known here.
        for (const QString& table : tables)
            m_database.rowChanges().markUnknown(table);
        Q_EMIT tablesUpdated(tables);
    });
}

// Defined here because the unique_ptr needs the complete TableChangeWatcher to delete it.
QueryConnection::~QueryConnection() = default;

Connection& QueryConnection::connection()
{
    return m_database.connection();
}

} // namespace korvane

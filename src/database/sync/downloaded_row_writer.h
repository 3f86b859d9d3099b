#pragma once

#include "database/sqlite/sql_value.h"
#include "database/sync/crud_entry.h"
#include "database/sync/sync_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

class Connection;

// Writes rows received from the server straight into the storage tables, so that
// they queue no upload. A row that already stands as sent is not written again.
class DownloadedRowWriter
{
public:
    DownloadedRowWriter(Connection& connection, const SyncSchema& schema)
        : m_connection(connection)
        , m_schema(schema)
    {
    }

    // One transaction.
    void apply(const QList<DownloadedRow>& rows);
    // The same for the rows of `table` that `rowsSql` yields as (row_id, data), data
    // being the row's JSON text or NULL for a deleted row: a few set statements in
    // SQL, no per-row work in C++. Unreadable data is skipped with a warning.
    // A row that stands already is updated where it stands, under its rowid, in the
    // columns the download changes.
    void applyFrom(const QString& table, const QString& rowsSql, const QList<SqlValue>& values);

private:
    // The columns in which the rows of this download differ from the stored rows of
    // their ids.
    QStringList changedColumns(const SyncTable& table);

    Connection& m_connection;
    const SyncSchema& m_schema;
};

} // namespace korvane

#include "database/sync/upload_queue_table.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"

#include <sqlite3.h>

#include <utility>

namespace korvane {

namespace {

QString tableSql(const QString& name)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY, tx_id INTEGER NOT NULL,"
                          " op TEXT NOT NULL, table_name TEXT NOT NULL, row_id TEXT NOT NULL, data TEXT)")
        .arg(name);
}

bool usesAutoincrement(Connection& connection)
{
    Statement query(connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'sync_crud'"));
    return query.step() && query.text(0).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

// Stored only when it is above every id the queue still holds or last recorded:
// the mark matters once the queue is empty, and it never goes back.
void storeLastId(Connection& connection, const QString& valueSql, const QList<SqlValue>& values = {})
{
    Statement write(connection, QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value)"
                                               " SELECT 'upload_queue_last_id', v FROM (SELECT %1 AS v) WHERE v > %2")
                                    .arg(valueSql, UploadQueueTable::lastIdSql()));
    write.bindAll(values);
    write.execute();
}

// Per-connection state of the id functions. A write holds the file's write lock
// from its first statement, so nothing else can queue between reading the next id
// and inserting the entry.
struct QueueIdState
{
    Connection* connection = nullptr;
    bool transactionKnown = false;
    quint64 serial = 0;
    qint64 transactionId = 0;
    // The id sync_tx_id() worked out for the entry being inserted, and the last id
    // handed out: an id read ahead is used once, and only while it is above the last.
    qint64 readAheadId = 0;
    qint64 lastHandedOut = 0;

    bool inKnownTransaction() const { return transactionKnown && serial == connection->transactionSerial(); }

    void startTransaction(qint64 firstId)
    {
        transactionId = firstId;
        serial = connection->transactionSerial();
        transactionKnown = true;
    }
};

// For an entry whose id was not read ahead (SQLite computing the id column before
// tx_id). Kept in the connection's statement cache, not here: a statement held by
// this state would keep the connection from ever closing (SQLite waits for every
// statement to be finalized, and the state goes only once it has closed).
QString nextIdSql()
{
    return QStringLiteral("SELECT ") + UploadQueueTable::lastIdSql() + QStringLiteral(" + 1");
}

bool nextId(sqlite3_context* context, QueueIdState* state, qint64* id)
{
    static const QString sql = nextIdSql();
    sqlite3_stmt* query = nullptr;
    try {
        query = state->connection->acquireStatement(sql);
    } catch (const DatabaseError&) {
        sqlite3_result_error(context, "cannot number an upload queue entry", -1);
        return false;
    }
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    if (found)
        *id = sqlite3_column_int64(query, 0);
    state->connection->releaseStatement(sql, query);
    if (!found)
        sqlite3_result_error(context, "cannot number an upload queue entry", -1);
    return found;
}

// sync_tx_id(last): the id all entries of the transaction share, given the queue's
// last id as the entry's own statement read it (no query of its own: a nested
// statement per entry costs more than the rest of the entry's write). SQLite
// computes the other columns before the id column, so the entry's id is worked
// out here and handed to sync_crud_id().
void transactionIdFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) != SQLITE_INTEGER) {
        sqlite3_result_error(context, "cannot number an upload queue entry", -1);
        return;
    }
    auto* state = static_cast<QueueIdState*>(sqlite3_user_data(context));
    state->readAheadId = sqlite3_value_int64(arguments[0]) + 1;
    if (!state->inKnownTransaction())
        state->startTransaction(state->readAheadId);
    sqlite3_result_int64(context, state->transactionId);
}

// sync_crud_id(): the id of the entry about to be queued.
void crudIdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    auto* state = static_cast<QueueIdState*>(sqlite3_user_data(context));
    qint64 id = std::exchange(state->readAheadId, 0);
    if (id <= state->lastHandedOut && !nextId(context, state, &id))
        return;
    if (!state->inKnownTransaction())
        state->startTransaction(id);
    state->lastHandedOut = id;
    sqlite3_result_int64(context, id);
}

void registerFunction(Connection& connection, const char* name, int argumentCount, QueueIdState* state,
                      void (*function)(sqlite3_context*, int, sqlite3_value**), void (*destroy)(void*))
{
    const int rc = sqlite3_create_function_v2(connection.handle(), name, argumentCount, SQLITE_UTF8, state, function,
                                              nullptr, nullptr, destroy);
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(connection.handle(), rc, QStringLiteral("register %1").arg(QLatin1String(name)));
}

} // namespace

namespace UploadQueueTable {

QString createSql()
{
    return tableSql(QStringLiteral("sync_crud"));
}

void migrate(Connection& connection)
{
    if (!usesAutoincrement(connection))
        return;
    // Copied aside and back rather than renamed: a rename would rewrite the
    // triggers that write the queue, which are rebuilt anyway.
    storeLastId(connection, QStringLiteral("IFNULL((SELECT seq FROM sqlite_sequence WHERE name = 'sync_crud'), 0)"));
    connection.execute(QStringLiteral("DROP TABLE IF EXISTS temp.sync_crud_copy;"
                                      "CREATE TEMP TABLE sync_crud_copy AS SELECT * FROM main.sync_crud;"
                                      "DROP TABLE main.sync_crud;")
                       + createSql()
                       + QStringLiteral(";INSERT INTO main.sync_crud (id, tx_id, op, table_name, row_id, data)"
                                        " SELECT id, tx_id, op, table_name, row_id, data FROM temp.sync_crud_copy ORDER BY id;"
                                        "DROP TABLE temp.sync_crud_copy"));
}

QString lastIdSql()
{
    return QStringLiteral("max(IFNULL((SELECT max(id) FROM sync_crud), 0),"
                          " IFNULL((SELECT CAST(value AS INTEGER) FROM sync_meta WHERE key = 'upload_queue_last_id'), 0))");
}

QString insertEntrySql(const QString& op, const QString& table, const QString& rowIdSql, const QString& dataSql)
{
    // A single-row VALUES: an INSERT ... SELECT that reads the queue would be run
    // through a temporary table.
    static const QString lastId = lastIdSql();
    return QStringLiteral("INSERT INTO sync_crud (id, tx_id, op, table_name, row_id, data)"
                          " VALUES (sync_crud_id(), sync_tx_id(%1), %2, %3, %4, %5)")
        .arg(lastId, quoteLiteral(op), quoteLiteral(table), rowIdSql, dataSql);
}

void recordCompleted(Connection& connection, qint64 lastId)
{
    storeLastId(connection, QStringLiteral("?1"), {lastId});
}

void registerIdFunctions(Connection& connection)
{
    auto* state = new QueueIdState{&connection};
    // Freed with the connection, through the registration that owns it.
    registerFunction(connection, "sync_crud_id", 0, state, &crudIdFunction, nullptr);
    registerFunction(connection, "sync_tx_id", 1, state, &transactionIdFunction,
                     [](void* p) { delete static_cast<QueueIdState*>(p); });
}

} // namespace UploadQueueTable

} // namespace korvane

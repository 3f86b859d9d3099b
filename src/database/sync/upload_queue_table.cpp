#include "database/sync/upload_queue_table.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"

#include <sqlite3.h>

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

    bool inKnownTransaction() const { return transactionKnown && serial == connection->transactionSerial(); }

    void startTransaction(qint64 firstId)
    {
        transactionId = firstId;
        serial = connection->transactionSerial();
        transactionKnown = true;
    }
};

// Kept in the connection's statement cache, not here: a statement held by this
// state would keep the connection from ever closing (SQLite waits for every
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

void crudIdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    auto* state = static_cast<QueueIdState*>(sqlite3_user_data(context));
    qint64 id = 0;
    if (!nextId(context, state, &id))
        return;
    if (!state->inKnownTransaction())
        state->startTransaction(id);
    sqlite3_result_int64(context, id);
}

void transactionIdFunction(sqlite3_context* context, int, sqlite3_value**)
{
    auto* state = static_cast<QueueIdState*>(sqlite3_user_data(context));
    if (!state->inKnownTransaction()) {
        qint64 id = 0;
        if (!nextId(context, state, &id))
            return;
        state->startTransaction(id);
    }
    sqlite3_result_int64(context, state->transactionId);
}

void registerFunction(Connection& connection, const char* name, QueueIdState* state,
                      void (*function)(sqlite3_context*, int, sqlite3_value**), void (*destroy)(void*))
{
    const int rc = sqlite3_create_function_v2(connection.handle(), name, 0, SQLITE_UTF8, state, function, nullptr,
                                              nullptr, destroy);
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

void recordCompleted(Connection& connection, qint64 lastId)
{
    storeLastId(connection, QStringLiteral("?1"), {lastId});
}

void registerIdFunctions(Connection& connection)
{
    auto* state = new QueueIdState{&connection};
    // Freed with the connection, through the registration that owns it.
    registerFunction(connection, "sync_crud_id", state, &crudIdFunction, nullptr);
    registerFunction(connection, "sync_tx_id", state, &transactionIdFunction,
                     [](void* p) { delete static_cast<QueueIdState*>(p); });
}

} // namespace UploadQueueTable

} // namespace korvane

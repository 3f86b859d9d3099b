/*
 * Opens an SQLite database, keeps prepared statements for reuse and passes SQLite's hooks on to
 * the callbacks set on the connection. The constructor registers the extension, opens the file and
 * then installs the hooks with this object as their context. A row write reaches onUpdate, which
 * counts writes to trigger targets, then calls the row hook and then the update hook; onPreUpdate
 * tells the row hook about deletions earlier. Commit and rollback both advance the transaction
 * serial.
 */
#include "database/sqlite/connection.h"

#include "database/database_read_only_error.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/korvane_extension.h"

#include <sqlite3.h>

namespace korvane {

void Connection::Closer::operator()(sqlite3* handle) const
{
    sqlite3_close_v2(handle);
}

Connection::Connection(const QString& path, OpenMode mode)
    : m_path(path)
{
    registerKorvaneExtension();
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    switch (mode) {
    case OpenMode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails. Taking ownership before the check
    // closes it when the constructor throws, while raw can still supply the error text.
    m_handle.reset(raw);
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(raw, rc, QStringLiteral("open %1").arg(path));
    // SQLite quietly falls back to reading when the file refuses writes; every later
    // write would then fail far from here.
    if (mode != OpenMode::ReadOnly && sqlite3_db_readonly(raw, "main") == 1)
        throw DatabaseReadOnlyError(path);
    sqlite3_extended_result_codes(raw, 1);
    // The hooks keep this object's address, so it must stay in place while the handle is open.
    sqlite3_update_hook(raw, &Connection::onUpdate, this);
    sqlite3_preupdate_hook(raw, &Connection::onPreUpdate, this);
    sqlite3_commit_hook(raw, &Connection::onCommit, this);
    sqlite3_rollback_hook(raw, &Connection::onRollback, this);
}

Connection::~Connection()
{
    // Must happen before m_handle is destroyed: sqlite3_close_v2 keeps a connection alive until
    // its last statement is finalized.
    for (sqlite3_stmt* statement : std::as_const(m_statementCache))
        sqlite3_finalize(statement);
}

sqlite3_stmt* Connection::acquireStatement(const QString& sql)
{
    // Taking the statement out of the cache gives the caller sole use of it. A nested request for
    // the same SQL finds nothing and prepares a second statement.
    if (sqlite3_stmt* cached = m_statementCache.take(sql))
        return cached;
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_handle.get(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(m_handle.get(), rc, sql);
    return statement;
}

void Connection::releaseStatement(const QString& sql, sqlite3_stmt* statement)
{
    constexpr int kMaxCachedStatements = 200;
    // Resetting ends the run and frees its locks but keeps bound values, so those are cleared
    // separately; otherwise the next user could inherit old parameters.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The cache holds one statement per SQL text, so the second of two nested copies is finalized
    // when it comes back.
    if (m_statementCache.size() >= kMaxCachedStatements || m_statementCache.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    m_statementCache.insert(sql, statement);
}

// Needs m_writeFault to be set, since it is dereferenced without a test; checkWriteFault() makes
// sure of that.
void Connection::refuseWrite(sqlite3_stmt* statement, const QString& sql) const
{
    // Transaction control counts as reading, so a refused write still rolls back.
    if (statement && !sqlite3_stmt_readonly(statement))
        throw DatabaseError(*m_writeFault, QString::fromUtf8(sqlite3_errstr(*m_writeFault)), sql);
}

void Connection::execute(const QString& sql)
{
    // The whole script is checked before any of it runs, so a write in its last statement also
    // stops the earlier ones.
    if (m_writeFault)
        checkEachWriteFault(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(m_handle.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Only the copy of the message is freed here; the exception takes its details from the
    // connection.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        throw DatabaseError::fromConnection(m_handle.get(), rc, sql);
}

void Connection::checkEachWriteFault(const QString& sql) const
{
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    // Each prepare compiles one statement and sets tail to the start of the next. Trailing blanks
    // or comments give a null statement, which refuseWrite() lets pass.
    while (next && *next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_handle.get(), next, -1, &statement, &tail) != SQLITE_OK)
            return; // running it reports the fault in the SQL itself
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
        checkWriteFault(statement, sql);
        next = tail;
    }
}

bool Connection::inTransaction() const
{
    // SQLite switches autocommit off from BEGIN until the commit or rollback, so 0 means that a
    // transaction is open.
    return sqlite3_get_autocommit(m_handle.get()) == 0;
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_handle.get());
}

void Connection::releaseCachedPages()
{
    sqlite3_db_release_memory(m_handle.get());
}

qint64 Connection::cachedPageBytes() const
{
    int current = 0;
    int highest = 0;
    sqlite3_db_status(m_handle.get(), SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
    return current;
}

void Connection::setTriggerTargets(const QSet<QByteArray>& tables)
{
    m_triggerTargets = tables;
    // The remembered tables carry a flag worked out from the old set, so they are dropped and
    // looked up anew.
    m_knownTables = {};
}

const Connection::KnownTable& Connection::knownTable(const char* table)
{
    for (const KnownTable& known : m_knownTables) {
        if (known.pointer == table && qstrcmp(known.name.constData(), table) == 0)
            return known;
    }
    // Slots are reused in turn: with four of them, a fifth table replaces the first. The returned
    // reference is therefore good only until a later lookup reuses its slot.
    KnownTable& slot = m_knownTables[m_nextKnownTable];
    m_nextKnownTable = (m_nextKnownTable + 1) % m_knownTables.size();
    slot.pointer = table;
    slot.name = QByteArray(table);
    slot.triggerTarget = m_triggerTargets.contains(slot.name);
    return slot;
}

void Connection::countTriggerTargetWrite(const QByteArray& table, qint64 rowId)
{
    // Only the directly preceding write is compared: rowids 7, 7, 8, 7 in one table count as 3.
    if (m_lastTargetRowId && m_lastTargetRowId->second == rowId && m_lastTargetRowId->first == table)
        return;
    ++m_triggerTargetWrites;
    // Shares the known table's name: no copy per row.
    m_lastTargetRowId.emplace(table, rowId);
}

void Connection::onUpdate(void* self, int operation, const char* database, const char* table, long long rowId)
{
    auto* connection = static_cast<Connection*>(self);
    if (qstrcmp(database, "main") != 0)
        return;
    const KnownTable& known = connection->knownTable(table);
    if (known.triggerTarget)
        connection->countTriggerTargetWrite(known.name, rowId);
    // A deletion told before it happened is not told twice.
    const bool toldBefore = operation == SQLITE_DELETE && connection->m_deletionTold == std::pair(table, qint64(rowId));
    connection->m_deletionTold.reset();
    if (connection->m_rowHook && !toldBefore)
        connection->m_rowHook(table, rowId);
    if (!connection->m_updateHook)
        return;
    const RowOperation kind = operation == SQLITE_INSERT ? RowOperation::Insert
        : operation == SQLITE_DELETE                     ? RowOperation::Delete
                                                         : RowOperation::Update;
    connection->m_updateHook(kind, QString::fromUtf8(table));
}

void Connection::onPreUpdate(void* self, sqlite3*, int operation, const char* database, const char* table,
                             sqlite3_int64 oldRowId, sqlite3_int64)
{
    // A row that INSERT OR REPLACE deletes to make room for a new one (under a new
    // rowid) is never told to the update hook; only this hook sees it go. Readers
    // that follow rows by rowid would otherwise keep the old row.
    auto* connection = static_cast<Connection*>(self);
    // The note is needed only to keep the row hook from hearing of a deletion twice, so without a
    // row hook nothing is recorded.
    if (operation != SQLITE_DELETE || !connection->m_rowHook || qstrcmp(database, "main") != 0)
        return;
    connection->m_deletionTold.emplace(table, qint64(oldRowId));
    connection->m_rowHook(table, oldRowId);
}

int Connection::onCommit(void* self)
{
    auto* connection = static_cast<Connection*>(self);
    // The serial advances before the callback, so a callback that reads it already sees the new
    // number.
    ++connection->m_transactionSerial;
    if (connection->m_commitHook)
        connection->m_commitHook();
    // Zero lets the commit go ahead; any other value would make SQLite roll back instead.
    return 0;
}

void Connection::onRollback(void* self)
{
    auto* connection = static_cast<Connection*>(self);
    ++connection->m_transactionSerial;
    if (connection->m_rollbackHook)
        connection->m_rollbackHook();
}

} // namespace korvane

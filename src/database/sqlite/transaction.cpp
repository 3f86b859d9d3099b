/*
 * Nests transactions through a depth counter and a rollback-only flag kept on the connection. The
 * object that finds depth zero issues BEGIN and alone ends the transaction; inner ones only move
 * the counter or set the flag. Objects must therefore end in reverse order of creation.
 */
#include "database/sqlite/transaction.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/database_error.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    if (connection.transactionDepth() == 0) {
        // IMMEDIATE takes the write lock now: a deferred transaction that later
        // writes can fail with SQLITE_BUSY when another connection wrote meanwhile.
        connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        connection.rollbackOnly() = false;
        m_outermost = true;
    }
    // Counted only after BEGIN succeeded: if it throws, no destructor runs to lower the depth
    // again.
    ++connection.transactionDepth();
}

Transaction::~Transaction()
{
    if (m_finished)
        return;
    --m_connection.transactionDepth();
    if (!m_outermost) {
        m_connection.rollbackOnly() = true;
        return;
    }
    // SQLite may already have rolled back by itself after a serious error, and ROLLBACK would then
    // fail.
    if (m_connection.inTransaction()) {
        try {
            m_connection.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError& error) {
            qWarning() << "rollback failed:" << error.what();
        }
    }
}

void Transaction::commit()
{
    if (m_finished)
        return;
    // Set before anything can throw, so the destructor doesn't lower the depth twice.
    m_finished = true;
    --m_connection.transactionDepth();
    if (!m_outermost)
        return;
    if (m_connection.rollbackOnly()) {
        m_connection.execute(QStringLiteral("ROLLBACK"));
        throw DatabaseError(SQLITE_ABORT, QStringLiteral("an inner transaction was abandoned; all of it rolled back"));
    }
    try {
        m_connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (m_connection.inTransaction())
            m_connection.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace korvane

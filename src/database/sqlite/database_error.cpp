/*
 * Builds the exception thrown for a failed SQLite call: what() joins code, message and at most 300
 * characters of the SQL, while sql() keeps the whole statement.
 */
#include "database/sqlite/database_error.h"

#include <sqlite3.h>

namespace korvane {

namespace {

std::string describe(int code, const QString& message, const QString& sql)
{
    QString text = QStringLiteral("SQLite error %1: %2").arg(code).arg(message);
    if (!sql.isEmpty())
        text += QStringLiteral(" (in: %1)").arg(sql.left(300));
    return text.toStdString();
}

} // namespace

DatabaseError::DatabaseError(int extendedCode, const QString& message, const QString& sql)
    : std::runtime_error(describe(extendedCode, message, sql))
    , m_extendedCode(extendedCode)
    , m_message(message)
    , m_sql(sql)
{
}

DatabaseError DatabaseError::fromConnection(sqlite3* handle, int resultCode, const QString& sql)
{
    // The handle describes only its most recent failed call, so build the error before using the
    // connection again.
    const int code = handle ? sqlite3_extended_errcode(handle) : resultCode;
    const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                   : QString::fromUtf8(sqlite3_errstr(resultCode));
    // If the handle reports no error, the caller's result code is kept.
    return DatabaseError(code == SQLITE_OK ? resultCode : code, message, sql);
}

} // namespace korvane

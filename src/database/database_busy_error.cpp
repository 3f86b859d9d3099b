/*
 * Turns SQLite's busy code, met while opening the database, into an error whose message the user
 * can act on.
 */
#include "database/database_busy_error.h"

#include <QDebug>

#include <sqlite3.h>

namespace korvane {

DatabaseBusyError::DatabaseBusyError()
    : UserFacingError(QStringLiteral("База данных занята другим процессом Korvane. Закройте его и запустите приложение снова."))
{
}

void throwIfBusy(const DatabaseError& error)
{
    if (error.primaryCode() != SQLITE_BUSY)
        return;
    // The new error drops SQLite's own text, so it is logged first.
    qWarning() << "database: another process holds the write lock of the file:" << error.what();
    throw DatabaseBusyError();
}

} // namespace korvane

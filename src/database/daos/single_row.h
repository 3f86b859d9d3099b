#pragma once

#include "database/sqlite/database_error.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <optional>

namespace korvane {

// The answer of a read that expects at most one row: none, or the row. Synced
// tables cannot enforce uniqueness, so two matches of a key (say, one id twice)
// are a data error rather than an arbitrary pick. Read with LIMIT 2. Names are
// another matter: see oldest_by_name.h.
template<typename Entry>
std::optional<Entry> singleRow(const QList<Entry>& rows, const QString& what)
{
    if (rows.size() > 1)
        throw DatabaseError(SQLITE_ERROR, QStringLiteral("more than one row for %1").arg(what));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace korvane

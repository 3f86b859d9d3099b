#pragma once

#include "database/korvane_database.h"

#include <QString>

#include <optional>

namespace korvane {

// Names are not unique on synced tables: two devices may each create the same name
// while offline, and both rows arrive. Every lookup by name then agrees on the
// oldest row (created_at, then id) instead of failing.
inline const QString kOldestFirst = QStringLiteral(" ORDER BY created_at, id LIMIT 1");

// The id of the oldest row matching `where`. Only the id is read, so a row that a
// download left with a bad value in another column is still found and a write
// that depends on the lookup does not make a second row of the same name.
inline std::optional<QString> oldestIdWhere(KorvaneDatabase& db, const TableInfo& table, const QString& where,
                                            const QList<SqlValue>& arguments)
{
    std::optional<QString> id;
    db.customSelect(QStringLiteral("SELECT id FROM %1 WHERE %2%3").arg(quoteIdentifier(table.actualTableName()), where, kOldestFirst),
                    arguments, [&](const Statement& statement) { id = statement.text(0); });
    return id;
}

// The whole oldest row matching `where`; a row that cannot be read fails the read.
template<typename TableT>
std::optional<typename TableT::Entry> oldestRowWhere(KorvaneDatabase& db, const TableT& table, const QString& where,
                                                     const QList<SqlValue>& arguments)
{
    return db.selectOne(table, QStringLiteral("WHERE ") + where + kOldestFirst, arguments);
}

} // namespace korvane

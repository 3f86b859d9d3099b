#pragma once

#include "database/sqlite/sql_value.h"

#include <QHash>
#include <QString>

#include <optional>

namespace korvane {

class Connection;
struct SyncTable;

// One row of a served table as stored: column name to value.
struct StoredRow
{
    QHash<QString, SqlValue> values;

    SqlValue value(const QString& column) const { return values.value(column); }
    QString text(const QString& column) const { return values.value(column).isNull() ? QString() : values.value(column).toText(); }
    bool has(const QString& column) const { return values.contains(column); }

    static std::optional<StoredRow> read(Connection& connection, const SyncTable& table, const QString& id);
};

} // namespace korvane

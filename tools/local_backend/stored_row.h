#pragma once

#include "database/sqlite/sql_value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class Connection;
struct SyncTable;

// One row of a served table as stored, every column in the table's order.
struct StoredRow
{
    const QStringList* columns = nullptr;
    QList<SqlValue> values;

    SqlValue value(const QString& column) const
    {
        const qsizetype index = columns ? columns->indexOf(column) : -1;
        return index < 0 ? SqlValue() : values.at(index);
    }
    QString text(const QString& column) const
    {
        const SqlValue stored = value(column);
        return stored.isNull() ? QString() : stored.toText();
    }

    static std::optional<StoredRow> read(Connection& connection, const SyncTable& table, const QString& id);
};

} // namespace korvane

#include "local_backend/stored_row.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/table_catalog.h"

namespace korvane {

std::optional<StoredRow> StoredRow::read(Connection& connection, const SyncTable& table, const QString& id)
{
    const QStringList& columns = TableCatalog::columns(table);
    Statement query(connection, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?1").arg(TableCatalog::quotedColumns(table), quoteIdentifier(table.name)));
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    StoredRow row{&columns, {}};
    row.values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        row.values.append(query.value(i));
    return row;
}

} // namespace korvane

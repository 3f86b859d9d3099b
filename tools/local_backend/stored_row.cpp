/*
 * Reads one row by id, with values in the same order as the catalogue's column list. An unknown id
 * gives no row.
 */
#include "local_backend/stored_row.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/table_catalog.h"

#include <QHash>

namespace korvane {

std::optional<StoredRow> StoredRow::read(Connection& connection, const SyncTable& table, const QString& id)
{
    const QStringList& columns = TableCatalog::columns(table);
    // Built once per table: a bulk write reads every row it writes twice.
    static QHash<QString, QString> sqlByTable;
    // The map is shared by all calls without a lock, so they must stay on one thread.
    auto sql = sqlByTable.constFind(table.name);
    if (sql == sqlByTable.cend()) {
        sql = sqlByTable.insert(table.name, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?1")
                                                .arg(TableCatalog::quotedColumns(table), quoteIdentifier(table.name)));
    }
    Statement query(connection, *sql);
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    // The row points to the column list instead of copying it, so that list must outlive the row.
    StoredRow row{&columns, {}};
    row.values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i)
        row.values.append(query.value(i));
    return row;
}

} // namespace korvane

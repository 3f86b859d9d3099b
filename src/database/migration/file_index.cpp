/*
 * Finds the real table behind a name and keeps an index on it in step with its definition, judging
 * both from the SchemaObjects passed in.
 */
#include "database/migration/file_index.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sync/sync_database.h"

namespace korvane {

std::optional<QString> storedTable(const SchemaObjects& objects, const QString& name)
{
    const std::optional<QString> type = objects.type(name);
    if (type == QLatin1String("table"))
        return name;
    const QString storage = SyncDatabase::storageTableName(name);
    if (type == QLatin1String("view") && objects.type(storage) == QLatin1String("table"))
        return storage;
    return std::nullopt;
}

void ensureFileIndex(Connection& connection, const SchemaObjects& objects, const QString& index, const QString& sql)
{
    const std::optional<QString> current = objects.sql(index);
    // A missing index has no SQL and so never equals `sql`; it skips the drop and goes straight to
    // the create.
    if (current == sql)
        return;
    // The old index must go first, since creating one under a taken name fails.
    if (current)
        connection.execute(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(index)));
    connection.execute(sql);
}

} // namespace korvane

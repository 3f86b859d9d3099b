#include "database/migration/local_read_indexes.h"

#include "database/migration/file_index.h"
#include "database/sqlite/database_error.h"
#include "database/sqlite/sql_identifier.h"

#include <QDebug>

namespace korvane {

namespace {

// Only completed tasks carry a completion time: the index holds those alone, and a
// range on completed_at implies the NOT NULL test, so the reads of a day use it.
QString completedAtIndexSql(const QString& index, const QString& table)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (\"completed_at\") WHERE \"completed_at\" IS NOT NULL")
        .arg(quoteIdentifier(index), quoteIdentifier(table));
}

} // namespace

void ensureLocalReadIndexes(Connection& connection, const SchemaObjects& objects)
{
    try {
        if (const std::optional<QString> stored = storedTable(objects, QStringLiteral("tasks"))) {
            const QString index = QStringLiteral("korvane_completed_at__") + *stored;
            ensureFileIndex(connection, objects, index, completedAtIndexSql(index, *stored));
        }
    } catch (const DatabaseError& error) {
        qDebug().noquote() << QStringLiteral("completion time index skipped: ") + QString::fromUtf8(error.what());
    }
}

} // namespace korvane

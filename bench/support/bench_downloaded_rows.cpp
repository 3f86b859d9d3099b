/*
 * Builds the query from the schema's own column list, so the JSON data follows whatever columns
 * the tasks table declares.
 */
#include "support/bench_downloaded_rows.h"

#include "features/sync/domain/power_sync_schema.h"

#include <QStringList>

namespace korvane::bench {

QString downloadedTaskRowsSql()
{
    QStringList pairs;
    for (const QString& column : powerSyncSchema().table(QStringLiteral("tasks"))->columnNames()) {
        // Another column, say priority, gives the pair 'priority', priority: its name and its
        // stored value.
        if (column == QStringLiteral("title"))
            pairs << QStringLiteral("'title', ?1");
        else
            pairs << QStringLiteral("'%1', %1").arg(column);
    }
    return QStringLiteral("SELECT id AS row_id, json_object(%1) AS data FROM tasks WHERE id IN (SELECT value FROM json_each(?2))")
        .arg(pairs.join(QStringLiteral(", ")));
}

} // namespace korvane::bench

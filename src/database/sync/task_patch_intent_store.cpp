/*
 * Reads the patch intents stored for one task and deletes them again by the ids that were read,
 * both on the caller's connection.
 */
#include "database/sync/task_patch_intent_store.h"

#include "database/daos/sql_in_list.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"

namespace korvane {

QList<StoredPatchIntent> TaskPatchIntentStore::intentsFor(const QString& taskId)
{
    Statement query(m_connection, QStringLiteral(
        "SELECT id, base_revision, fields FROM task_patch_intents WHERE task_id = ? ORDER BY created_at, id"));
    query.bind(1, taskId);
    QList<StoredPatchIntent> intents;
    while (query.step()) {
        StoredPatchIntent intent;
        intent.id = query.text(0);
        // A NULL column leaves the field as StoredPatchIntent initialises it, instead of storing
        // the 0 or empty text SQLite would convert it to.
        if (!query.isNull(1))
            intent.baseRevision = query.integer(1);
        if (!query.isNull(2))
            intent.fields = query.text(2);
        intents.append(intent);
    }
    return intents;
}

void TaskPatchIntentStore::remove(const QStringList& ids)
{
    // SQLite limits the bound parameters of a statement, so a long list is deleted in chunks; the
    // shared transaction commits them together.
    Transaction transaction(m_connection);
    for (const QStringList& chunk : inListChunks(ids)) {
        Statement remove(m_connection, QStringLiteral("DELETE FROM task_patch_intents WHERE id IN (%1)")
                                           .arg(inListPlaceholders(chunk.size())));
        remove.bindAll(toSqlValues(chunk));
        remove.execute();
    }
    transaction.commit();
}

} // namespace korvane

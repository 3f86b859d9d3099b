/*
 * Turns the rows of sync_crud into batches in id order and deletes them once they are done.
 * readBatch() either returns entries it could read in full or throws, and complete() takes such a
 * batch back, using its last id both to delete and to keep the queue's numbering from going back.
 */
#include "database/sync/upload_queue_entries.h"

#include "database/sqlite/database_error.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/upload_queue_table.h"

#include <QDebug>
#include <QJsonDocument>

#include <sqlite3.h>

namespace korvane {

namespace {

// The match is exact and case-sensitive. Anything else gives no value, and readBatch() turns that
// into an error naming the entry.
std::optional<CrudEntry::Op> parseOp(const QString& op)
{
    if (op == QLatin1String("PUT"))
        return CrudEntry::Op::Put;
    if (op == QLatin1String("PATCH"))
        return CrudEntry::Op::Patch;
    if (op == QLatin1String("DELETE"))
        return CrudEntry::Op::Delete;
    return std::nullopt;
}

// A queue entry that cannot be read stops the upload where it stands: sending it
// as an empty change would lose the write on the server.
[[noreturn]] void unreadableEntry(qint64 clientId, const QString& problem)
{
    qWarning() << "sync: queued write" << clientId << "cannot be read (" << problem << ") - upload stops, the entry is kept";
    throw DatabaseError(SQLITE_CORRUPT, QStringLiteral("queued write %1 cannot be read: %2").arg(clientId).arg(problem));
}

QJsonObject entryData(qint64 clientId, const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        unreadableEntry(clientId, error.errorString());
    // A JSON array parses without error but is still refused here; an empty object passes.
    if (!document.isObject())
        unreadableEntry(clientId, QStringLiteral("the data is not a JSON object"));
    return document.object();
}

} // namespace

namespace UploadQueueEntries {

std::optional<CrudBatch> readBatch(Connection& connection, int limit, qint64 afterId)
{
    Statement query(connection, QStringLiteral(
        "SELECT id, tx_id, op, table_name, row_id, data FROM sync_crud WHERE id > ?2 ORDER BY id LIMIT ?1"));
    // One row more than asked for: with a limit of 100, a 101st row only sets hasMore. It is never
    // parsed, so an unreadable entry there does not stop this batch.
    query.bind(1, qint64(limit) + 1);
    query.bind(2, afterId);
    CrudBatch batch;
    while (query.step()) {
        if (batch.entries.size() == limit) {
            batch.hasMore = true;
            break;
        }
        CrudEntry entry;
        entry.clientId = query.integer(0);
        entry.transactionId = query.integer(1);
        const std::optional<CrudEntry::Op> op = parseOp(query.text(2));
        // The throw drops the entries already read into this batch as well, so the caller gets
        // none of them.
        if (!op)
            unreadableEntry(entry.clientId, QStringLiteral("unknown operation %1").arg(query.text(2)));
        entry.op = *op;
        entry.table = query.text(3);
        entry.id = query.text(4);
        if (!query.isNull(5))
            entry.data = entryData(entry.clientId, query.text(5));
        batch.entries.append(entry);
    }
    if (batch.entries.isEmpty())
        return std::nullopt;
    return batch;
}

void complete(Connection& connection, const CrudBatch& batch)
{
    if (batch.entries.isEmpty())
        return;
    // A batch is always the oldest entries, so everything up to its last one is it.
    const qint64 lastId = batch.entries.last().clientId;
    Transaction transaction(connection);
    Statement remove(connection, QStringLiteral("DELETE FROM sync_crud WHERE id <= ?1"));
    remove.bind(1, lastId);
    remove.execute();
    // Must follow the DELETE: the mark is stored only when it is above every id still queued. For
    // a batch ending at 9, recording first would find 9 in the table and store nothing, and the
    // emptied queue could hand out used ids again.
    UploadQueueTable::recordCompleted(connection, lastId);
    transaction.commit();
}

qint64 count(Connection& connection)
{
    Statement query(connection, QStringLiteral("SELECT COUNT(*) FROM sync_crud"));
    // COUNT(*) gives one row even for an empty table, so the result of the step is not needed.
    query.step();
    return query.integer(0);
}

} // namespace UploadQueueEntries

} // namespace korvane

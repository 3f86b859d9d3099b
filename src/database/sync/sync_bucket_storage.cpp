/*
 * Stores downloaded operations per bucket and moves their rows into the synced tables once a
 * checkpoint's checksums hold. A checkpoint or diff sets m_target, data lines fill sync_oplog and
 * mark the touched rows in sync_rows_to_apply, and a completed checkpoint whose sums match becomes
 * m_validated. Applying it turns the marked rows into table rows, but only while the upload queue
 * is empty and last_op of the '$local' bucket has reached its target_op. While that gate is shut
 * m_validated stays set, so that a later call can finish the work.
 */
#include "database/sync/sync_bucket_storage.h"

#include "database/sqlite/connection.h"
#include "database/sqlite/schema_objects.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_checksum.h"
#include "database/sync/sync_database.h"
#include "database/sync/upload_queue_table.h"
#include "database/uuid.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSet>
#include <QTimeZone>

namespace korvane {

namespace {

const QString kLocalBucket = QStringLiteral("$local");
constexpr qint64 kMaxOpId = std::numeric_limits<qint64>::max();

// Op ids are unsigned 64-bit numbers but SQLite integers are signed, so ids above kMaxOpId are
// clamped instead of wrapping to negative values. In target_op the same kMaxOpId also marks a
// write checkpoint that is not known yet.
qint64 stored(quint64 opId)
{
    return qint64(std::min<quint64>(opId, quint64(kMaxOpId)));
}

void run(Connection& connection, const QString& sql, const QList<SqlValue>& values = {})
{
    Statement statement(connection, sql);
    statement.bindAll(values);
    statement.execute();
}

// A query without a row gives 0, which callers cannot tell from a stored 0.
qint64 singleInteger(Connection& connection, const QString& sql, const QList<SqlValue>& values = {})
{
    Statement statement(connection, sql);
    statement.bindAll(values);
    return statement.step() ? statement.integer(0) : 0;
}

} // namespace

SyncBucketStorage::SyncBucketStorage(SyncDatabase& database)
    : m_database(database)
{
    ensureTables();
}

void SyncBucketStorage::ensureTables()
{
    Connection& connection = m_database.connection();
    // Opening a file that has them writes nothing, so another process holding
    // the write lock does not stall start-up.
    if (sqliteObjectType(connection, QStringLiteral("sync_rows_to_apply")) == QLatin1String("table"))
        return;
    // The tables and the '$local' row are made in one transaction, so the presence of the one
    // table tested above stands for the whole set.
    Transaction transaction(connection);
    connection.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_buckets (name TEXT PRIMARY KEY NOT NULL,"
        " last_op INTEGER NOT NULL DEFAULT 0, last_applied_op INTEGER NOT NULL DEFAULT 0,"
        " target_op INTEGER NOT NULL DEFAULT 0, add_checksum INTEGER NOT NULL DEFAULT 0,"
        " op_checksum INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS sync_oplog (bucket TEXT NOT NULL, row_type TEXT NOT NULL,"
        " row_id TEXT NOT NULL, subkey TEXT NOT NULL, op_id INTEGER NOT NULL, checksum INTEGER NOT NULL,"
        " data TEXT, PRIMARY KEY (bucket, row_type, row_id, subkey)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS sync_oplog_by_row ON sync_oplog (row_type, row_id, op_id);"
        "CREATE TABLE IF NOT EXISTS sync_rows_to_apply (row_type TEXT NOT NULL, row_id TEXT NOT NULL,"
        " PRIMARY KEY (row_type, row_id)) WITHOUT ROWID;"
        "INSERT OR IGNORE INTO sync_buckets (name) VALUES ('$local')"));
    transaction.commit();
}

QList<BucketRequest> SyncBucketStorage::bucketRequests()
{
    // The '$local' row holds this client's own upload bookkeeping and is no bucket to download, so
    // the request leaves it out.
    Statement query(m_database.connection(),
                    QStringLiteral("SELECT name, last_op FROM sync_buckets WHERE name != '$local' ORDER BY name"));
    QList<BucketRequest> requests;
    while (query.step())
        requests.append({query.text(0), quint64(query.integer(1))});
    return requests;
}

// A checkpoint lists the full set of buckets, so a held bucket missing from it is dropped and its
// rows are marked for the next apply. Newly listed buckets get no row here; storeData() or
// setBucketsLastOp() creates it. m_target changes after the commit, so a failure in the database
// leaves the former target in place.
void SyncBucketStorage::startCheckpoint(const SyncCheckpoint& checkpoint)
{
    QSet<QString> listed;
    for (const BucketChecksum& bucket : checkpoint.buckets)
        listed.insert(bucket.bucket);
    Transaction transaction(m_database.connection());
    for (const BucketRequest& held : bucketRequests()) {
        if (!listed.contains(held.name))
            dropBucketRows(held.name);
    }
    transaction.commit();
    m_target = checkpoint;
}

void SyncBucketStorage::applyCheckpointDiff(const SyncCheckpointDiff& diff)
{
    if (!m_target)
        throw SyncProtocolError("sync stream: checkpoint_diff before any checkpoint");
    // The diff is worked into a copy, and m_target is replaced once the drops are committed.
    // Updated buckets are taken out before being appended, so a name is not listed twice: a target
    // of A, B, C with B removed and C, D updated becomes A, C, D.
    SyncCheckpoint next = *m_target;
    next.lastOpId = diff.lastOpId;
    next.writeCheckpoint = diff.writeCheckpoint;
    const QSet<QString> removed(diff.removedBuckets.cbegin(), diff.removedBuckets.cend());
    QSet<QString> updated;
    for (const BucketChecksum& bucket : diff.updatedBuckets)
        updated.insert(bucket.bucket);
    next.buckets.removeIf([&](const BucketChecksum& bucket) {
        return removed.contains(bucket.bucket) || updated.contains(bucket.bucket);
    });
    next.buckets.append(diff.updatedBuckets);

    Transaction transaction(m_database.connection());
    for (const QString& name : diff.removedBuckets)
        dropBucketRows(name);
    transaction.commit();
    m_target = next;
}

// A bucket without a row gives nullopt, which both callers read as two zero sums.
std::optional<SyncBucketStorage::BucketSums> SyncBucketStorage::bucketSums(const QString& name)
{
    Statement query(m_database.connection(),
                    QStringLiteral("SELECT add_checksum, op_checksum FROM sync_buckets WHERE name = ?1"));
    query.bind(1, name);
    if (!query.step())
        return std::nullopt;
    return BucketSums{quint32(query.integer(0)), quint32(query.integer(1))};
}

// op_checksum sums the checksums of the ops still live in sync_oplog, add_checksum those of all
// others, and together they must equal the server's figure. A PUT with checksum 5 gives add 0, op
// 5; a newer PUT of the same key with 7 gives add 5, op 7; a REMOVE with 3 then gives add 15, op
// 0. The total runs 5, 12, 15, as if each checksum had simply been added.
void SyncBucketStorage::storeData(const SyncDataLine& line)
{
    // Ops stored under this name would raise the last_op that the download gate compares with
    // target_op.
    if (line.bucket == kLocalBucket)
        throw SyncProtocolError("sync stream: data for the reserved local bucket");
    Connection& connection = m_database.connection();
    Transaction transaction(connection);
    // The row must exist before the loop ends, since the closing UPDATE would otherwise match
    // nothing and the sums would be lost.
    run(connection, QStringLiteral("INSERT OR IGNORE INTO sync_buckets (name) VALUES (?1)"), {line.bucket});
    BucketSums sums = bucketSums(line.bucket).value_or(BucketSums{});
    quint64 lastOpId = 0;

    // These statements are prepared once and reset for each op of the line.
    Statement previous(connection, QStringLiteral(
        "SELECT checksum FROM sync_oplog WHERE bucket = ?1 AND row_type = ?2 AND row_id = ?3 AND subkey = ?4"));
    Statement removePrevious(connection, QStringLiteral(
        "DELETE FROM sync_oplog WHERE bucket = ?1 AND row_type = ?2 AND row_id = ?3 AND subkey = ?4"));
    Statement insertOp(connection, QStringLiteral(
        "INSERT INTO sync_oplog (bucket, row_type, row_id, subkey, op_id, checksum, data)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    Statement markRow(connection, QStringLiteral(
        "INSERT OR IGNORE INTO sync_rows_to_apply (row_type, row_id) VALUES (?1, ?2)"));

    for (const OplogEntry& op : line.ops) {
        lastOpId = std::max(lastOpId, op.opId);
        switch (op.op) {
        case OplogEntry::Op::Put:
        case OplogEntry::Op::Remove: {
            // A newer op of the same row supersedes the live one: its checksum moves
            // from the live half to the "everything else" half.
            previous.reset();
            previous.bindAll({line.bucket, op.objectType, op.objectId, op.subkey});
            if (previous.step()) {
                const quint32 old = quint32(previous.integer(0));
                sums.addChecksum = addChecksums(sums.addChecksum, old);
                sums.opChecksum = subtractChecksum(sums.opChecksum, old);
                // Ends the read of the old row before that row is deleted.
                previous.reset();
                removePrevious.reset();
                removePrevious.bindAll({line.bucket, op.objectType, op.objectId, op.subkey});
                removePrevious.execute();
            }
            if (op.op == OplogEntry::Op::Put) {
                insertOp.reset();
                insertOp.bindAll({line.bucket, op.objectType, op.objectId, op.subkey, stored(op.opId),
                                  qint64(op.checksum), QString::fromUtf8(*op.data)});
                insertOp.execute();
                sums.opChecksum = addChecksums(sums.opChecksum, op.checksum);
            } else {
                sums.addChecksum = addChecksums(sums.addChecksum, op.checksum);
            }
            // A removed row is marked too, even if this bucket never held it: another bucket may
            // still have a live op for it, and applyRows() settles which one counts.
            markRow.reset();
            markRow.bindAll({op.objectType, op.objectId});
            markRow.execute();
            break;
        }
        // A MOVE changes no row here; its checksum still has to count towards the total.
        case OplogEntry::Op::Move:
            sums.addChecksum = addChecksums(sums.addChecksum, op.checksum);
            break;
        case OplogEntry::Op::Clear:
            // The rows are marked before the delete, because their names come from the very ops
            // that are deleted next.
            run(connection, QStringLiteral("INSERT OR IGNORE INTO sync_rows_to_apply (row_type, row_id)"
                                           " SELECT row_type, row_id FROM sync_oplog WHERE bucket = ?1"),
                {line.bucket});
            run(connection, QStringLiteral("DELETE FROM sync_oplog WHERE bucket = ?1"), {line.bucket});
            // The checksum of a CLEAR replaces the sum instead of adding to it, as it stands for
            // all that came before in the bucket.
            sums.addChecksum = op.checksum;
            sums.opChecksum = 0;
            break;
        }
    }
    // The line may name a position beyond its last op, so the larger of the two is where the next
    // request continues.
    if (line.nextAfter)
        lastOpId = std::max(lastOpId, *line.nextAfter);
    // MAX keeps last_op from moving backwards when older ops arrive again.
    run(connection, QStringLiteral(
        "UPDATE sync_buckets SET add_checksum = ?2, op_checksum = ?3, last_op = MAX(last_op, ?4) WHERE name = ?1"),
        {line.bucket, qint64(sums.addChecksum), qint64(sums.opChecksum), stored(lastOpId)});
    transaction.commit();
}

// A lower number means a higher priority, so a maxPriority of 1 checks buckets of priority 0 and 1
// and skips 2. A bucket with no local row counts as 0 and therefore passes if the server's
// checksum is also 0.
QStringList SyncBucketStorage::mismatchedBuckets(const SyncCheckpoint& checkpoint, int maxPriority)
{
    QStringList failed;
    for (const BucketChecksum& bucket : checkpoint.buckets) {
        if (bucket.priority > maxPriority)
            continue;
        const BucketSums sums = bucketSums(bucket.bucket).value_or(BucketSums{});
        const quint32 local = addChecksums(sums.addChecksum, sums.opChecksum);
        if (local != bucket.checksum) {
            qWarning().nospace() << "sync: checksum mismatch in bucket " << bucket.bucket << ": local " << local
                                 << ", server " << bucket.checksum;
            failed.append(bucket.bucket);
        }
    }
    return failed;
}

// Lifts each listed bucket to the checkpoint's op, including those that received no data, so the
// next stream request does not start further back than needed.
void SyncBucketStorage::setBucketsLastOp(const SyncCheckpoint& checkpoint, quint64 lastOpId)
{
    Connection& connection = m_database.connection();
    Transaction transaction(connection);
    for (const BucketChecksum& bucket : checkpoint.buckets) {
        run(connection, QStringLiteral("INSERT OR IGNORE INTO sync_buckets (name) VALUES (?1)"), {bucket.bucket});
        run(connection, QStringLiteral("UPDATE sync_buckets SET last_op = ?2 WHERE name = ?1"),
            {bucket.bucket, stored(lastOpId)});
    }
    // For '$local', last_op is the newest write checkpoint the server has confirmed, the value
    // canApplyDownloads() compares with target_op. A checkpoint without one leaves the earlier
    // confirmation standing.
    if (checkpoint.writeCheckpoint) {
        run(connection, QStringLiteral("UPDATE sync_buckets SET last_op = ?1 WHERE name = '$local'"),
            {stored(*checkpoint.writeCheckpoint)});
    }
    transaction.commit();
}

CheckpointOutcome SyncBucketStorage::completeCheckpoint(quint64 lastOpId)
{
    if (!m_target || m_target->lastOpId != lastOpId) {
        // A superseded checkpoint: its successor is on its way.
        return {};
    }
    CheckpointOutcome outcome;
    outcome.failedBuckets = mismatchedBuckets(*m_target, std::numeric_limits<int>::max());
    if (!outcome.valid()) {
        // Dropping a bucket deletes its sync_buckets row too, so bucketRequests() no longer names
        // it and the next stream fetches it from the start.
        Transaction transaction(m_database.connection());
        for (const QString& name : outcome.failedBuckets)
            dropBucketRows(name);
        transaction.commit();
        m_validated.reset();
        return outcome;
    }
    setBucketsLastOp(*m_target, lastOpId);
    // Set before the attempt to apply, so that a shut gate leaves the checkpoint waiting for a
    // later applyValidatedCheckpoint().
    m_validated = m_target;
    outcome.applied = applyValidatedCheckpoint();
    return outcome;
}

// Success here changes nothing in storage: last_op and m_validated are left to
// completeCheckpoint(). A mismatch drops the failed buckets just as a full checkpoint does.
CheckpointOutcome SyncBucketStorage::completePartialCheckpoint(quint64 lastOpId, int priority)
{
    if (!m_target || m_target->lastOpId != lastOpId)
        return {};
    CheckpointOutcome outcome;
    outcome.failedBuckets = mismatchedBuckets(*m_target, priority);
    if (!outcome.valid()) {
        Transaction transaction(m_database.connection());
        for (const QString& name : outcome.failedBuckets)
            dropBucketRows(name);
        transaction.commit();
    }
    return outcome;
}

bool SyncBucketStorage::hasQueuedUploads()
{
    return singleInteger(m_database.connection(), QStringLiteral("SELECT EXISTS (SELECT 1 FROM sync_crud)")) != 0;
}

// The gate opens when nothing is queued and the server has confirmed the last upload.
// markLocalWritesPending() sets target_op to kMaxOpId, which shuts it; setLocalTarget(42) lowers
// the target to 42, and it opens once a checkpoint brings a write checkpoint of 42 or more.
bool SyncBucketStorage::canApplyDownloads()
{
    Connection& connection = m_database.connection();
    if (hasQueuedUploads())
        return false;
    Statement local(connection, QStringLiteral("SELECT target_op, last_op FROM sync_buckets WHERE name = '$local'"));
    return !local.step() || local.integer(0) <= local.integer(1);
}

bool SyncBucketStorage::applyValidatedCheckpoint()
{
    if (!m_validated)
        return false;
    Connection& connection = m_database.connection();
    // The gate, the checksums and the rows are handled in one transaction. The early returns below
    // leave it without a commit, at a point where nothing has been written.
    Transaction transaction(connection);
    if (!canApplyDownloads())
        return false;
    // Data of a newer checkpoint may have arrived since; it waits for its own.
    if (!mismatchedBuckets(*m_validated, std::numeric_limits<int>::max()).isEmpty())
        return false;
    applyRows();
    transaction.commit();
    m_validated.reset();
    return true;
}

// Needs the caller's open transaction: the marks must disappear together with the writing of the
// rows they stand for, or a failure between the two would lose changes.
void SyncBucketStorage::applyRows()
{
    Connection& connection = m_database.connection();
    QStringList tables;
    {
        // The names are gathered in a scope of their own, so this read of sync_rows_to_apply has
        // ended before any table is written.
        Statement query(connection, QStringLiteral("SELECT DISTINCT row_type FROM sync_rows_to_apply"));
        while (query.step())
            tables << query.text(0);
    }
    // The newest PUT of the row over every bucket wins; none left means deleted.
    static const QString newestRows = QStringLiteral(
        "SELECT r.row_id AS row_id,"
        " (SELECT o.data FROM sync_oplog o WHERE o.row_type = r.row_type AND o.row_id = r.row_id"
        "  ORDER BY o.op_id DESC LIMIT 1) AS data"
        " FROM sync_rows_to_apply r WHERE r.row_type = ?1");
    for (const QString& table : std::as_const(tables))
        m_database.applyDownloadedRowsFrom(table, newestRows, {table});
    connection.execute(QStringLiteral(
        "DELETE FROM sync_rows_to_apply;"
        "UPDATE sync_buckets SET last_applied_op = last_op WHERE name != '$local'"));
    setMetaValue(QStringLiteral("last_synced_at"), QString::number(QDateTime::currentMSecsSinceEpoch()));
}

// The row starts without data, which stands for a deletion, and gets data only if an op for it is
// still live. As in applyRows(), the highest op_id over all buckets wins.
void SyncBucketStorage::restoreSyncedRow(const QString& table, const QString& id)
{
    DownloadedRow row{table, id, std::nullopt};
    {
        Statement query(m_database.connection(),
                        QStringLiteral("SELECT data FROM sync_oplog WHERE row_type = ?1 AND row_id = ?2"
                                       " ORDER BY op_id DESC LIMIT 1"));
        query.bindAll({table, id});
        if (query.step() && !query.isNull(0)) {
            const QJsonDocument document = QJsonDocument::fromJson(query.text(0).toUtf8());
            // Returning here leaves the table's row as it is; going on with empty data would
            // delete it.
            if (!document.isObject()) {
                qWarning() << "sync: row" << table << id << "has unreadable data; not restored";
                return;
            }
            row.data = document.object();
        }
    }
    m_database.applyDownloadedRows({row});
}

// With kMaxOpId as target the gate stays shut until setLocalTarget() puts a real write checkpoint
// in its place.
void SyncBucketStorage::markLocalWritesPending()
{
    run(m_database.connection(), QStringLiteral("UPDATE sync_buckets SET target_op = ?1 WHERE name = '$local'"),
        {kMaxOpId});
}

qint64 SyncBucketStorage::uploadQueueSequence()
{
    return singleInteger(m_database.connection(), QStringLiteral("SELECT ") + UploadQueueTable::lastIdSql());
}

// queueSequence must be read before the server is asked. If it was 7 and an edit made during the
// request took 8, the answer does not cover that edit, so the target stays unset even if the queue
// is empty again by now.
bool SyncBucketStorage::setLocalTarget(quint64 writeCheckpoint, qint64 queueSequence)
{
    Connection& connection = m_database.connection();
    Transaction transaction(connection);
    if (hasQueuedUploads() || uploadQueueSequence() != queueSequence)
        return false;
    // Only the kMaxOpId marker is replaced; a real target already in place is kept.
    run(connection,
        QStringLiteral("UPDATE sync_buckets SET target_op = ?1 WHERE name = '$local' AND target_op = ?2"),
        {stored(writeCheckpoint), kMaxOpId});
    transaction.commit();
    return true;
}

// True from markLocalWritesPending() until setLocalTarget() replaces the marker. A known target
// that the server has yet to confirm gives false.
bool SyncBucketStorage::localTargetPending()
{
    return singleInteger(m_database.connection(),
                         QStringLiteral("SELECT target_op FROM sync_buckets WHERE name = '$local'")) == kMaxOpId;
}

// A missing key and a stored NULL both give nullopt.
std::optional<QString> SyncBucketStorage::metaValue(const QString& key)
{
    Statement query(m_database.connection(), QStringLiteral("SELECT value FROM sync_meta WHERE key = ?1"));
    query.bind(1, key);
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.text(0);
}

void SyncBucketStorage::setMetaValue(const QString& key, const QString& value)
{
    run(m_database.connection(), QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?1, ?2)"),
        {key, value});
}

std::optional<QDateTime> SyncBucketStorage::lastSyncedAt()
{
    const std::optional<QString> value = metaValue(QStringLiteral("last_synced_at"));
    if (!value)
        return std::nullopt;
    // The value is kept as text holding milliseconds since the epoch, as applyRows() writes it.
    return QDateTime::fromMSecsSinceEpoch(value->toLongLong(), Qt::UTC);
}

QString SyncBucketStorage::clientId()
{
    if (const std::optional<QString> id = metaValue(QStringLiteral("client_id")))
        return *id;
    const QString id = newUuid();
    setMetaValue(QStringLiteral("client_id"), id);
    return id;
}

std::optional<QString> SyncBucketStorage::accountId()
{
    return metaValue(QStringLiteral("account_id"));
}

void SyncBucketStorage::setAccountId(const QString& userId)
{
    setMetaValue(QStringLiteral("account_id"), userId);
}

void SyncBucketStorage::dropBucket(const QString& name)
{
    Transaction transaction(m_database.connection());
    dropBucketRows(name);
    transaction.commit();
}

// Opens no transaction, so callers must hold one. The rows are marked first because the marks are
// read from the ops deleted next; a row that another bucket also holds survives the next apply
// with that bucket's newest data.
void SyncBucketStorage::dropBucketRows(const QString& name)
{
    Connection& connection = m_database.connection();
    run(connection, QStringLiteral("INSERT OR IGNORE INTO sync_rows_to_apply (row_type, row_id)"
                                   " SELECT row_type, row_id FROM sync_oplog WHERE bucket = ?1"),
        {name});
    run(connection, QStringLiteral("DELETE FROM sync_oplog WHERE bucket = ?1"), {name});
    run(connection, QStringLiteral("DELETE FROM sync_buckets WHERE name = ?1"), {name});
}

} // namespace korvane

/*
 * Collects put and remove ops in memory and writes them to three tables in one flush: the op log,
 * the rows each bucket holds and the bucket totals. Each added op also updates its user's total
 * and the index of the newest op for its row. That index answers pendingRow before the flush and
 * decides the bucket's rows during it.
 */
#include "local_backend/sync_op_batch.h"

#include "database/sqlite/statement.h"

#include <QStringList>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows per multi-row statement: well under SQLite's limit of bound values.
constexpr qsizetype kRowsPerStatement = 100;

// Parameter numbers run on from one tuple to the next: two rows of three columns give (?1, ?2,
// ?3), (?4, ?5, ?6).
QString buildValuesList(qsizetype rows, int columns)
{
    QStringList tuples;
    int parameter = 0;
    for (qsizetype row = 0; row < rows; ++row) {
        QStringList placeholders;
        for (int column = 0; column < columns; ++column)
            placeholders << u"?%1"_s.arg(++parameter);
        tuples << u"("_s + placeholders.join(u", "_s) + u")"_s;
    }
    return tuples.join(u", "_s);
}

// The text depends on the two counts only; nearly every statement is a full one.
const QString& valuesList(qsizetype rows, int columns)
{
    static QHash<quint64, QString> lists;
    // The column count takes the low eight bits and must stay below 256: 100 rows of 6 columns
    // give 25606.
    const quint64 key = quint64(rows) << 8 | quint64(columns);
    auto found = lists.constFind(key);
    if (found == lists.cend())
        found = lists.insert(key, buildValuesList(rows, columns));
    // The reference points into the hash and a later insert may move the text, so use it at once.
    return *found;
}

} // namespace

// The separator keeps the parts apart: without it, table "ab" with id "c" and table "a" with id
// "bc" would share a key.
QString SyncOpBatch::rowKey(const QString& userId, const RowKey& key)
{
    return userId + u'\x1f' + key.table + u'\x1f' + key.id;
}

void SyncOpBatch::add(Op op)
{
    BucketTotal& total = m_totals[op.userId];
    total.checksum += op.checksum; // wraps modulo 2^32, as bucket checksums do
    ++total.count;
    // The size before the append is the index the new op is about to get. A later op on the same
    // row replaces the entry, but the older op stays in the log.
    m_lastOpOfRow.insert(rowKey(op.userId, op.key), m_ops.size());
    m_ops.append(std::move(op));
}

void SyncOpBatch::put(const QString& userId, const RowKey& key, const QString& data, quint32 checksum)
{
    add({userId, true, key, data, checksum});
}

void SyncOpBatch::remove(const QString& userId, const RowKey& key, quint32 checksum)
{
    add({userId, false, key, QString(), checksum});
}

std::optional<std::optional<QString>> SyncOpBatch::pendingRow(const QString& userId, const RowKey& key) const
{
    const auto last = m_lastOpOfRow.constFind(rowKey(userId, key));
    if (last == m_lastOpOfRow.cend())
        return std::nullopt;
    const Op& op = m_ops.at(*last);
    // A remove returns a set outer value around an empty inner one. Returning a plain nullopt here
    // would read as "not touched" and send the caller to the file.
    return op.isPut ? std::optional<QString>(op.data) : std::optional<QString>();
}

// The lists are cleared after all three writes, because writeRows finds its ops in m_ops through
// the stored indexes.
void SyncOpBatch::flush(Connection& connection)
{
    if (m_ops.isEmpty())
        return;
    writeOps(connection);
    writeRows(connection);
    writeTotals(connection);
    m_ops.clear();
    m_lastOpOfRow.clear();
    m_totals.clear();
}

void SyncOpBatch::writeOps(Connection& connection) const
{
    // 250 ops go out as 100, 100 and 50. The list is walked in order, so op ids rise in the order
    // the ops were added.
    for (qsizetype start = 0; start < m_ops.size(); start += kRowsPerStatement) {
        const qsizetype count = qMin(kRowsPerStatement, m_ops.size() - start);
        Statement insert(connection, u"INSERT INTO sync_ops (user_id, op, object_type, object_id, data, checksum) VALUES "_s
                                         + valuesList(count, 6));
        QList<SqlValue> values;
        values.reserve(count * 6);
        for (qsizetype i = start; i < start + count; ++i) {
            const Op& op = m_ops.at(i);
            // A remove stores null data, which opsAfter later uses to leave the field out.
            values << op.userId << (op.isPut ? u"PUT"_s : u"REMOVE"_s) << op.key.table << op.key.id
                   << (op.isPut ? SqlValue(op.data) : SqlValue()) << qint64(op.checksum);
        }
        insert.bindAll(values);
        insert.execute();
    }
}

void SyncOpBatch::writeRows(Connection& connection) const
{
    // Only each row's newest op decides what the bucket holds.
    QList<const Op*> puts;
    Statement drop(connection, u"DELETE FROM sync_bucket_rows WHERE user_id = ?1 AND object_type = ?2 AND object_id = ?3"_s);
    // The hash gives no set order, which does no harm since each row comes up once. A put followed
    // by a remove of the same row ends as a single delete.
    for (auto it = m_lastOpOfRow.cbegin(); it != m_lastOpOfRow.cend(); ++it) {
        const Op& op = m_ops.at(it.value());
        if (op.isPut) {
            // Pointers into m_ops stay valid because nothing changes that list during the write.
            puts << &op;
            continue;
        }
        drop.reset();
        drop.bindAll({op.userId, op.key.table, op.key.id});
        drop.execute();
    }
    for (qsizetype start = 0; start < puts.size(); start += kRowsPerStatement) {
        const qsizetype count = qMin(kRowsPerStatement, puts.size() - start);
        Statement keep(connection, u"INSERT OR REPLACE INTO sync_bucket_rows (user_id, object_type, object_id, data) VALUES "_s
                                       + valuesList(count, 4));
        QList<SqlValue> values;
        values.reserve(count * 4);
        for (qsizetype i = start; i < start + count; ++i)
            values << puts.at(i)->userId << puts.at(i)->key.table << puts.at(i)->key.id << puts.at(i)->data;
        keep.bindAll(values);
        keep.execute();
    }
}

void SyncOpBatch::writeTotals(Connection& connection) const
{
    // A new user gets the batch's total as it stands; an existing one has it added. The sum is
    // made in 64 bits and then wrapped: 4294967290 plus 10 is stored as 4, as the 32-bit addition
    // in add would give.
    Statement bucket(connection, u"INSERT INTO sync_buckets (user_id, checksum, op_count) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT (user_id) DO UPDATE SET checksum = (checksum + ?2) % 4294967296, "
                                 "op_count = op_count + ?3"_s);
    for (auto it = m_totals.cbegin(); it != m_totals.cend(); ++it) {
        bucket.reset();
        bucket.bindAll({it.key(), qint64(it->checksum), it->count});
        bucket.execute();
    }
}

} // namespace korvane

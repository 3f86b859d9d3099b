/*
 * Keeps a log of row changes for each user and the bucket of rows that user currently holds. After
 * a write, record works out who may be affected, compares what each may read now with what the
 * bucket holds, and logs a put or a remove where they differ. Changes to projects or memberships
 * can alter access to many other rows, so those users' buckets are compared in full. Ops gather in
 * m_batch and are flushed before anything reads whole buckets from the file. The remaining methods
 * serve readers: ops after a position, bucket totals, the head of the log and write checkpoints.
 */
#include "local_backend/sync_op_log.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/json_row.h"
#include "local_backend/row_access.h"
#include "local_backend/sql_params.h"
#include "local_backend/table_catalog.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the first four digest bytes, lowest first, whatever the machine's byte order: 01 02 00 00
// gives 513.
quint32 checksumOf(const QString& text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    const auto* bytes = reinterpret_cast<const uchar*>(hash.constData());
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

// Rows in these two tables decide who may read other rows, so a change here reaches beyond the row
// itself.
bool changesMembership(const QString& table)
{
    return table == u"projects"_s || table == u"project_members"_s;
}

// Columns whose value names a user who may see the row.
const QStringList kUserColumns{u"user_id"_s, u"uploaded_by_user_id"_s, u"mentioned_by_user_id"_s, u"mentioned_user_id"_s,
                               u"created_by"_s};

// The columns of a table that name who may see its rows, and the statement that
// reads them: the same for every row of a write, so made once per table.
struct AudienceQuery
{
    QStringList columns;
    // Stays empty when the table has no such columns; audience checks the columns before using it.
    QString sql;
    // The column whose value is a project (its members see the row); -1 for none.
    int projectIndex = -1;
};

const AudienceQuery& audienceQueryFor(const SyncTable& table)
{
    static QHash<QString, AudienceQuery> queries;
    auto found = queries.constFind(table.name);
    if (found != queries.cend())
        return *found;
    AudienceQuery query;
    for (const QString& column : kUserColumns) {
        if (TableCatalog::hasColumn(table, column))
            query.columns << column;
    }
    if (TableCatalog::hasColumn(table, u"project_id"_s) || table.name == u"projects"_s) {
        // The size before the append is the project column's index: after two user columns it is
        // 2.
        query.projectIndex = int(query.columns.size());
        // A project is its own project, so its id takes the place of project_id.
        query.columns << (table.name == u"projects"_s ? u"id"_s : u"project_id"_s);
    }
    if (!query.columns.isEmpty())
        query.sql = u"SELECT %1 FROM %2 WHERE id = ?1"_s.arg(quoteIdentifiers(query.columns), quoteIdentifier(table.name));
    // The reference holds until another table's query is inserted. audience keeps it across calls
    // to projectUsers, which insert none.
    return *queries.insert(table.name, query);
}

} // namespace

QString SyncOpLog::bucketName(const QString& userId)
{
    return u"user[\"%1\"]"_s.arg(userId);
}

// The leading word keeps puts and removes of one row apart, and the data makes each new version
// count differently.
quint32 SyncOpLog::putChecksum(const QString& table, const QString& id, const QString& data)
{
    return checksumOf(u"put."_s + table + u'.' + id + u'.' + data);
}

quint32 SyncOpLog::removeChecksum(const QString& table, const QString& id)
{
    return checksumOf(u"remove."_s + table + u'.' + id);
}

// Returns the users who got at least one op. It reads the tables as they stand, so the changes
// must already be made on this connection.
QSet<QString> SyncOpLog::record(const ChangeSet& changes)
{
    m_batch = SyncOpBatch(); // nothing left over from a write that failed half-way
    m_visibleQueries.clear();
    QList<RowKey> keys;
    QSet<RowKey> seen;
    // The list keeps the order of the changes while the set drops repeats, so a label changed
    // along with its task is handled once.
    const auto addKey = [&](const RowKey& key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    for (const RowKey& key : changes.rows) {
        addKey(key);
        if (key.table == u"tasks"_s) {
            // A task's labels are visible with the task.
            Statement labels(m_connection, u"SELECT id FROM task_labels WHERE task_id = ?1"_s);
            labels.bind(1, key.id);
            while (labels.step())
                addKey({u"task_labels"_s, labels.text(0)});
        }
    }

    QSet<QString> rescan = changes.usersToRescan;
    QSet<QString> touched;
    for (const RowKey& key : std::as_const(keys)) {
        // Someone who lost access shows up only among the holders, someone who gained it only in
        // the audience, so both are needed. holders reads the file and not the batch, which is
        // enough because each key comes up once.
        const QSet<QString> candidates = holders(key) | audience(key);
        // The rescan compares all tables, this one included, so the row needs no sync of its own.
        if (changesMembership(key.table)) {
            rescan |= candidates;
            continue;
        }
        // Being a candidate grants nothing: syncRow applies the read rule for each user.
        for (const QString& userId : candidates) {
            if (syncRow(userId, key))
                touched.insert(userId);
        }
    }
    // A rescan reads whole buckets from the file: write what is pending first.
    m_batch.flush(m_connection);
    for (const QString& userId : std::as_const(rescan)) {
        if (rescanUser(userId))
            touched.insert(userId);
    }
    m_batch.flush(m_connection);
    return touched;
}

QSet<QString> SyncOpLog::holders(const RowKey& key)
{
    Statement query(m_connection, u"SELECT user_id FROM sync_bucket_rows WHERE object_type = ?1 AND object_id = ?2"_s);
    query.bindAll({key.table, key.id});
    QSet<QString> users;
    while (query.step())
        users.insert(query.text(0));
    return users;
}

// Gives the project's owner and its members; UNION drops an owner who is also listed as a member.
QSet<QString> SyncOpLog::projectUsers(const QString& projectId)
{
    QSet<QString> users;
    if (projectId.isEmpty())
        return users;
    Statement query(m_connection, u"SELECT user_id FROM projects WHERE id = ?1 UNION SELECT user_id FROM project_members "
                                  "WHERE project_id = ?1"_s);
    query.bind(1, projectId);
    while (query.step())
        users.insert(query.text(0));
    return users;
}

// Names the users who might see the row, which may be too many since the read rule is checked
// later. A deleted row gives nobody, and its removal then reaches users through holders.
QSet<QString> SyncOpLog::audience(const RowKey& key)
{
    const SyncTable* table = TableCatalog::table(key.table);
    QSet<QString> users;
    if (!table)
        return users;
    if (key.table == u"task_labels"_s) {
        Statement task(m_connection, u"SELECT task_id FROM task_labels WHERE id = ?1"_s);
        task.bind(1, key.id);
        // A label has the audience of its task, so the method calls itself once with the task's
        // key.
        return task.step() ? audience({u"tasks"_s, task.text(0)}) : users;
    }
    if (key.table == u"profiles"_s || key.table == u"notification_prefs"_s) {
        // In these two tables the row's id is the user's id.
        users.insert(key.id);
        if (key.table == u"profiles"_s) {
            // A profile is also shown to people who share a project with its user, so the users of
            // each owned or joined project are added.
            Statement shared(m_connection, u"SELECT id FROM projects WHERE user_id = ?1 UNION SELECT project_id FROM "
                                           "project_members WHERE user_id = ?1"_s);
            shared.bind(1, key.id);
            while (shared.step())
                users |= projectUsers(shared.text(0));
        }
        return users;
    }
    const AudienceQuery& audienceQuery = audienceQueryFor(*table);
    if (audienceQuery.columns.isEmpty())
        return users;
    Statement row(m_connection, audienceQuery.sql);
    row.bind(1, key.id);
    if (!row.step())
        return users;
    for (int i = 0; i < audienceQuery.columns.size(); ++i) {
        // A null column names nobody.
        if (row.isNull(i))
            continue;
        if (i == audienceQuery.projectIndex)
            users |= projectUsers(row.text(i));
        else
            users.insert(row.text(i));
    }
    return users;
}

// Gives the row as the user may read it now. A missing row and a refused one both give none, since
// either way the bucket must not hold it.
std::optional<QString> SyncOpLog::visibleData(const QString& userId, const RowKey& key)
{
    const SyncTable* table = TableCatalog::table(key.table);
    if (!table)
        return std::nullopt;
    // The statement's text and its values after the id depend on table and user
    // only: made once per write, not once per row.
    const QString cacheKey = key.table + u'\n' + userId;
    auto visible = m_visibleQueries.find(cacheKey);
    if (visible == m_visibleQueries.end()) {
        SqlParams params;
        // Added first so that it becomes ?1 and sits at index 0 of the values; the empty text only
        // holds the place. The values of the access condition follow it.
        const QString id = params.add(QString());
        const QString access = accessCondition(key.table, AccessMode::Read, userId, params);
        VisibleQuery query;
        query.sql = u"SELECT %1 FROM %2 WHERE id = %3 AND %4"_s.arg(TableCatalog::quotedColumns(*table),
                                                                    quoteIdentifier(key.table), id, access);
        query.values = params.values();
        visible = m_visibleQueries.insert(cacheKey, query);
    }
    // Works on a copy, so the kept query still has its placeholder for the next row.
    QList<SqlValue> values = visible->values;
    values[0] = key.id;
    Statement query(m_connection, visible->sql);
    query.bindAll(values);
    if (!query.step())
        return std::nullopt;
    return JsonRow::syncData(*table, query);
}

std::optional<QString> SyncOpLog::bucketData(const QString& userId, const RowKey& key)
{
    // The test is on the outer value: a row removed in this batch returns none at once, though the
    // file still has it.
    if (const auto pending = m_batch.pendingRow(userId, key))
        return *pending;
    Statement query(m_connection, u"SELECT data FROM sync_bucket_rows WHERE user_id = ?1 AND object_type = ?2 AND object_id = ?3"_s);
    query.bindAll({userId, key.table, key.id});
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

bool SyncOpLog::syncRow(const QString& userId, const RowKey& key)
{
    const std::optional<QString> now = visibleData(userId, key);
    const std::optional<QString> before = bucketData(userId, key);
    // Covers both "absent before and now" and "same text", so writing a row without changing its
    // synced data logs nothing.
    if (now == before)
        return false;
    if (now)
        appendPut(userId, key, *now);
    else
        appendRemove(userId, key);
    return true;
}

// Compares the whole bucket with all the user may read. With a and b held, and a changed b and a
// new c visible, it logs puts for b and c and a remove for a. It reads the file alone, so pending
// ops must be flushed first.
bool SyncOpLog::rescanUser(const QString& userId)
{
    QHash<QString, QHash<QString, QString>> bucket; // table -> id -> data
    Statement held(m_connection, u"SELECT object_type, object_id, data FROM sync_bucket_rows WHERE user_id = ?1"_s);
    held.bind(1, userId);
    while (held.step())
        bucket[held.text(0)].insert(held.text(1), held.text(2));

    bool changed = false;
    for (const SyncTable& table : TableCatalog::tables()) {
        // Taking the table out leaves in bucket only those the catalogue does not list.
        QHash<QString, QString> before = bucket.take(table.name);
        SqlParams params;
        const QString access = accessCondition(table.name, AccessMode::Read, userId, params);
        Statement visible(m_connection, u"SELECT %1 FROM %2 WHERE %3"_s.arg(TableCatalog::quotedColumns(table),
                                                                           quoteIdentifier(table.name), access));
        visible.bindAll(params.values());
        while (visible.step()) {
            // Relies on the catalogue's column list starting with the id.
            const RowKey key{table.name, visible.text(0)};
            const QString data = JsonRow::syncData(table, visible);
            const auto previous = before.constFind(key.id);
            if (previous == before.cend() || *previous != data) {
                appendPut(userId, key, data);
                changed = true;
            }
            // Ticks the row off, changed or not; what is left after the loop is no longer visible.
            before.remove(key.id);
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            appendRemove(userId, {table.name, it.key()});
            changed = true;
        }
    }
    // Rows of tables that are not in the catalogue can no longer be read, so they leave the bucket
    // too.
    for (auto table = bucket.cbegin(); table != bucket.cend(); ++table) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            appendRemove(userId, {table.key(), it.key()});
            changed = true;
        }
    }
    return changed;
}

void SyncOpLog::appendPut(const QString& userId, const RowKey& key, const QString& data)
{
    m_batch.put(userId, key, data, putChecksum(key.table, key.id, data));
}

void SyncOpLog::appendRemove(const QString& userId, const RowKey& key)
{
    m_batch.remove(userId, key, removeChecksum(key.table, key.id));
}

// SQLite keeps the highest id ever given to an AUTOINCREMENT table here, even if the ops are
// deleted. There is no entry before the first op, hence 0.
qint64 SyncOpLog::head()
{
    Statement query(m_connection, u"SELECT seq FROM sqlite_sequence WHERE name = 'sync_ops'"_s);
    return query.step() ? query.integer(0) : 0;
}

BucketState SyncOpLog::bucket(const QString& userId)
{
    Statement query(m_connection, u"SELECT checksum, op_count FROM sync_buckets WHERE user_id = ?1"_s);
    query.bind(1, userId);
    if (!query.step())
        return {};
    // The stored checksum is kept below 2^32, so the cast loses nothing.
    return {quint32(query.integer(0)), query.integer(1)};
}

// The position itself is excluded, so a reader passes the id of the last op it got to fetch the
// next page.
QList<SyncOpLog::StreamOp> SyncOpLog::opsAfter(const QString& userId, qint64 after, int limit)
{
    Statement query(m_connection, u"SELECT op_id, op, object_type, object_id, data, checksum FROM sync_ops "
                                  "WHERE user_id = ?1 AND op_id > ?2 ORDER BY op_id LIMIT ?3"_s);
    query.bindAll({userId, after, limit});
    QList<StreamOp> ops;
    while (query.step()) {
        // Written by hand: a full line of ops through QJsonObject cost more than the
        // query. Keys as QJsonDocument would order them.
        const qint64 opId = query.integer(0);
        QString text = u"{\"checksum\":"_s + QString::number(query.integer(5));
        // A remove has no data field:
        // {"checksum":5,"object_id":"a","object_type":"tasks","op":"REMOVE","op_id":"12"}.
        if (!query.isNull(4)) {
            text += u",\"data\":"_s;
            // The row's JSON goes in as an escaped string, not as a nested object, so its text
            // stays exactly what the checksum was made from.
            JsonRow::appendString(text, query.text(4));
        }
        text += u",\"object_id\":"_s;
        JsonRow::appendString(text, query.text(3));
        text += u",\"object_type\":"_s;
        JsonRow::appendString(text, query.text(2));
        text += u",\"op\":"_s;
        JsonRow::appendString(text, query.text(1));
        // The id is quoted, so readers that hold JSON numbers as doubles cannot round a large one.
        text += u",\"op_id\":\""_s + QString::number(opId) + u"\"}"_s;
        ops.append({opId, text.toUtf8()});
    }
    return ops;
}

// Counts separately for each pair of user and client: the first call gives 1, the next 2.
qint64 SyncOpLog::nextWriteCheckpoint(const QString& userId, const QString& clientId)
{
    Statement bump(m_connection, u"INSERT INTO sync_write_checkpoints (user_id, client_id, value) VALUES (?1, ?2, 1) "
                                 "ON CONFLICT (user_id, client_id) DO UPDATE SET value = value + 1"_s);
    bump.bindAll({userId, clientId});
    bump.execute();
    return writeCheckpoint(userId, clientId).value_or(1);
}

// None means this client has not asked for a checkpoint yet, which differs from any stored value
// since those start at 1.
std::optional<qint64> SyncOpLog::writeCheckpoint(const QString& userId, const QString& clientId)
{
    Statement query(m_connection, u"SELECT value FROM sync_write_checkpoints WHERE user_id = ?1 AND client_id = ?2"_s);
    query.bindAll({userId, clientId});
    if (!query.step())
        return std::nullopt;
    return query.integer(0);
}

} // namespace korvane

#pragma once

#include "local_backend/change_set.h"
#include "local_backend/sync_op_batch.h"

#include "database/sqlite/sql_value.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace korvane {

class Connection;

struct BucketState
{
    quint32 checksum = 0;
    qint64 count = 0;
};

// The op log behind the sync stream: one bucket per user holding what that user
// may read. Each changed row becomes a PUT (visible, data changed) or a REMOVE (no
// longer visible) in the bucket of every user who saw it before or sees it now.
class SyncOpLog
{
public:
    explicit SyncOpLog(Connection& connection) : m_connection(connection) { }

    static QString bucketName(const QString& userId);
    // First 4 bytes (little-endian) of SHA-256 of "put.<table>.<id>.<data>".
    static quint32 putChecksum(const QString& table, const QString& id, const QString& data);
    static quint32 removeChecksum(const QString& table, const QString& id);

    // Runs inside the write's transaction; returns the users whose bucket got ops.
    QSet<QString> record(const ChangeSet& changes);

    qint64 head();
    BucketState bucket(const QString& userId);
    struct StreamOp
    {
        qint64 opId = 0;
        QByteArray json; // the op as the stream carries it
    };
    // Ops of the user's bucket after `after`, oldest first, as stream ops.
    QList<StreamOp> opsAfter(const QString& userId, qint64 after, int limit);

    qint64 nextWriteCheckpoint(const QString& userId, const QString& clientId);
    std::optional<qint64> writeCheckpoint(const QString& userId, const QString& clientId);

private:
    // Compares the user's view of one row with the bucket; true when an op was added.
    bool syncRow(const QString& userId, const RowKey& key);
    // Compares the user's whole view with the bucket; true when ops were added.
    bool rescanUser(const QString& userId);
    QSet<QString> holders(const RowKey& key);
    QSet<QString> audience(const RowKey& key);
    QSet<QString> projectUsers(const QString& projectId);
    std::optional<QString> visibleData(const QString& userId, const RowKey& key);
    std::optional<QString> bucketData(const QString& userId, const RowKey& key);
    void appendPut(const QString& userId, const RowKey& key, const QString& data);
    void appendRemove(const QString& userId, const RowKey& key);

    struct VisibleQuery
    {
        QString sql;
        QList<SqlValue> values; // the row id first
    };

    Connection& m_connection;
    SyncOpBatch m_batch; // the ops of the write being recorded
    QHash<QString, VisibleQuery> m_visibleQueries; // table + user -> statement, for one write
};

} // namespace korvane

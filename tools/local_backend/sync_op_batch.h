#pragma once

#include "local_backend/change_set.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

class Connection;

// The ops one write adds to the op log, kept in memory and written together:
// multi-row inserts, one bucket total per user, instead of three statements per op.
// Reads of a bucket's rows look here first, so the batch sees its own ops.
class SyncOpBatch
{
public:
    void put(const QString& userId, const RowKey& key, const QString& data, quint32 checksum);
    void remove(const QString& userId, const RowKey& key, quint32 checksum);

    // The row's data as the batch leaves it: set (a put), null (a remove), or none
    // when the batch has not touched it.
    std::optional<std::optional<QString>> pendingRow(const QString& userId, const RowKey& key) const;
    bool isEmpty() const { return m_ops.isEmpty(); }

    // Writes everything in op order and empties the batch.
    void flush(Connection& connection);

private:
    struct Op
    {
        QString userId;
        bool isPut = false;
        RowKey key;
        QString data;
        quint32 checksum = 0;
    };
    struct BucketTotal
    {
        quint32 checksum = 0;
        qint64 count = 0;
    };

    static QString rowKey(const QString& userId, const RowKey& key);
    void writeOps(Connection& connection) const;
    void writeRows(Connection& connection) const;
    void writeTotals(Connection& connection) const;
    void add(Op op);

    QList<Op> m_ops;
    QHash<QString, qsizetype> m_lastOpOfRow; // row key -> index of its newest op
    QHash<QString, BucketTotal> m_totals;     // user -> what the batch adds
};

} // namespace korvane

#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// One queued local write waiting for upload.
struct CrudEntry
{
    enum class Op { Put, Patch, Delete };

    qint64 clientId = 0; // position in the queue, oldest first
    qint64 transactionId = 0;
    Op op = Op::Put;
    QString table;
    QString id;
    // PUT: every column; PATCH: the changed columns; DELETE: none.
    std::optional<QJsonObject> data;

    static QString opName(Op op);
    bool operator==(const CrudEntry&) const = default;
};

// The oldest queued writes, at most the size asked for.
struct CrudBatch
{
    QList<CrudEntry> entries;
    bool hasMore = false;
};

// One row as the server sends it: all columns, or none for a deleted row.
struct DownloadedRow
{
    QString table;
    QString id;
    std::optional<QJsonObject> data;
};

} // namespace korvane

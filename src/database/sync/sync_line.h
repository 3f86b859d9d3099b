#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <variant>

namespace korvane {

// A line of the sync stream that cannot be read; the stream is then restarted.
class SyncProtocolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct BucketChecksum
{
    QString bucket;
    quint32 checksum = 0;
    qint64 count = 0;
    int priority = 3;
    bool operator==(const BucketChecksum&) const = default;
};

struct SyncCheckpoint
{
    quint64 lastOpId = 0;
    std::optional<quint64> writeCheckpoint;
    QList<BucketChecksum> buckets;
    bool operator==(const SyncCheckpoint&) const = default;
};

struct SyncCheckpointDiff
{
    quint64 lastOpId = 0;
    std::optional<quint64> writeCheckpoint;
    QList<BucketChecksum> updatedBuckets;
    QStringList removedBuckets;
};

struct OplogEntry
{
    enum class Op { Put, Remove, Move, Clear };

    quint64 opId = 0;
    Op op = Op::Put;
    QString objectType;
    QString objectId;
    QString subkey;
    // The row as JSON text (PUT only).
    std::optional<QByteArray> data;
    quint32 checksum = 0;
};

struct SyncDataLine
{
    QString bucket;
    QList<OplogEntry> ops;
    bool hasMore = false;
    std::optional<quint64> nextAfter;
};

struct SyncCheckpointComplete
{
    quint64 lastOpId = 0;
};

struct SyncPartialCheckpointComplete
{
    quint64 lastOpId = 0;
    int priority = 0;
};

struct SyncTokenExpiresIn
{
    qint64 seconds = 0;
};

// A line with a key this client does not know; it is passed over.
struct SyncUnknownLine
{
    QString key;
};

using SyncLine = std::variant<SyncCheckpoint, SyncCheckpointDiff, SyncDataLine, SyncCheckpointComplete,
                              SyncPartialCheckpointComplete, SyncTokenExpiresIn, SyncUnknownLine>;

// Reads one NDJSON line of the stream. Throws SyncProtocolError on a malformed line.
SyncLine parseSyncLine(const QByteArray& line);

// Op ids are unsigned 64-bit decimal strings (numbers are accepted too).
std::optional<quint64> parseOpId(const class QJsonValue& value);

} // namespace korvane

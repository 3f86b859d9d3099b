#pragma once

#include "database/sync/sync_line.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvane {

class SyncDatabase;

// A bucket the client already holds and the op after which the server continues.
struct BucketRequest
{
    QString name;
    quint64 after = 0;
    bool operator==(const BucketRequest&) const = default;
};

// What completing a checkpoint came to.
struct CheckpointOutcome
{
    // Buckets whose checksum did not match; they were dropped locally and the
    // stream must be restarted so that they download again.
    QStringList failedBuckets;
    // The rows of the checkpoint reached the synced tables.
    bool applied = false;

    bool valid() const { return failedBuckets.isEmpty(); }
};

// The download side's bookkeeping, kept in the same file as the data: one row per
// bucket with its progress and checksum halves, the live ops of every bucket, and
// the rows that changed since the last applied checkpoint. Rows reach the synced
// tables only from a checkpoint whose checksums hold, in one transaction, and only
// while no local change waits for upload (else the newer local edit would be
// overwritten by the server's older row).
class SyncBucketStorage
{
public:
    explicit SyncBucketStorage(SyncDatabase& database);

    // Buckets held locally, with the op to continue after.
    QList<BucketRequest> bucketRequests();

    void startCheckpoint(const SyncCheckpoint& checkpoint);
    void applyCheckpointDiff(const SyncCheckpointDiff& diff);
    // Stores the ops of one data line in one transaction.
    void storeData(const SyncDataLine& line);
    CheckpointOutcome completeCheckpoint(quint64 lastOpId);
    // Only validates the buckets of that priority and above; the rows wait for the
    // full checkpoint.
    CheckpointOutcome completePartialCheckpoint(quint64 lastOpId, int priority);

    // Applies the last validated checkpoint if it still holds and the gate is open.
    // Called again once uploads have emptied the queue.
    bool applyValidatedCheckpoint();
    bool hasValidatedCheckpointWaiting() const { return m_validated.has_value(); }

    // Local writes are on their way up: no download may be applied until the
    // server confirms (by a write checkpoint) that it has them.
    void markLocalWritesPending();
    // Identifies the state of the upload queue: its last allocated position.
    qint64 uploadQueueSequence();
    // Sets the write checkpoint to wait for, unless the queue changed since
    // `queueSequence` was read. Returns whether it was set.
    bool setLocalTarget(quint64 writeCheckpoint, qint64 queueSequence);
    bool canApplyDownloads();
    bool hasQueuedUploads();

    // The server holds our writes: the gate waits for that write checkpoint.
    bool localTargetPending();

    std::optional<QDateTime> lastSyncedAt();
    // The id this file gives itself towards the service; made on first use.
    QString clientId();
    // The account whose rows this file holds; set by the first sign-in that syncs it.
    std::optional<QString> accountId();
    void setAccountId(const QString& userId);
    // Puts the server's last copy of a row back in its table, or removes the row when
    // the server never sent it: a local change it refused for good must not stay.
    void restoreSyncedRow(const QString& table, const QString& id);
    // Forgets one bucket; its rows are looked at again at the next apply.
    void dropBucket(const QString& name);

    std::optional<SyncCheckpoint> targetCheckpoint() const { return m_target; }

private:
    struct BucketSums
    {
        quint32 addChecksum = 0;
        quint32 opChecksum = 0;
    };

    void ensureTables();
    std::optional<QString> metaValue(const QString& key);
    void setMetaValue(const QString& key, const QString& value);
    std::optional<BucketSums> bucketSums(const QString& name);
    QStringList mismatchedBuckets(const SyncCheckpoint& checkpoint, int maxPriority);
    void dropBucketRows(const QString& name);
    void setBucketsLastOp(const SyncCheckpoint& checkpoint, quint64 lastOpId);
    void applyRows();

    SyncDatabase& m_database;
    std::optional<SyncCheckpoint> m_target;
    std::optional<SyncCheckpoint> m_validated;
};

} // namespace korvane

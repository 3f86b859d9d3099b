#pragma once

#include "database/sync/crud_entry.h"
#include "database/sync/sync_connector.h"
#include "features/sync/application/prepared_upload.h"
#include "features/sync/application/sync_backend.h"
#include "features/sync/domain/upload_groups.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

#include <memory>

namespace korvane {

class RestRefusal;
class UploadReadAhead;

// Supplies the sync client with credentials and sends queued changes to the
// backend's table interface (one upload at a time, as the sync client calls it):
// one request at a time, task edits as merged field
// patches through "apply_task_patch", view preferences as the changes made through
// "apply_view_prefs_patch", lasting refusals dropped and counted, passing failures
// left queued for a later try.
class KorvaneConnector : public SyncConnector
{
public:
    // Tries of a task patch whose answer is neither "applied" nor "conflict" before
    // the change goes up as a plain update instead (counted as a drop).
    static constexpr int kPatchOutcomeTries = 3;
    // Queued changes read per batch. A run of inserts of one table goes up as one
    // request, so a larger batch means fewer, larger requests; a refused run is
    // still resent change by change, and a batch leaves the queue only when every
    // group of it was handled.
    static constexpr int kUploadBatchSize = 1000;

    explicit KorvaneConnector(SyncBackend& backend);
    ~KorvaneConnector() override;

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override;
    QCoro::Task<> uploadData(SyncDatabase& database, std::stop_token stop) override;
    QCoro::Task<> invalidateCredentials() override;
    // Uploads from the worker's connection; the backend's requests and session stay
    // on the window's thread.
    std::shared_ptr<SyncConnector> forWorkerThread(const WindowThreadCalls& window) override;

    // The changes less the profile changes of users other than `userId`.
    static QList<CrudEntry> uploadableCrud(const QList<CrudEntry>& changes, const QString& userId);
    // The row as the server takes it, an insert stamped with `userId` where it names none.
    static QJsonObject rowFor(const CrudEntry& change, const std::optional<QString>& userId);
    static std::optional<QString> displayNameFor(const std::optional<QString>& email);

private:
    explicit KorvaneConnector(std::unique_ptr<SyncBackend> ownBackend);

    QCoro::Task<> ensureCurrentProfile();
    std::optional<QString> sessionUserId() const;
    // The batch read ahead if it is still the head of the queue and was made for the
    // signed-in account; else the head read now.
    std::optional<PreparedUpload> nextUpload(SyncDatabase& database, std::optional<PreparedUpload> readAhead) const;
    // `bulkWrite`: the group's rows and body, built beforehand.
    QCoro::Task<> uploadGroup(SyncDatabase& database, QString table, CrudEntry::Op op, QList<CrudEntry> changes,
                              std::optional<PreparedUpload::BulkWrite> bulkWrite = std::nullopt);
    // A change refused for want of rights is undone here and reported.
    void undoRefused(SyncDatabase& database, const QString& table, const CrudEntry& change, const RestRefusal& refusal);
    QCoro::Task<> sendGroup(const QString& table, CrudEntry::Op op, const QList<CrudEntry>& changes);
    // These groups leave the queue change by change, so they stop between changes.
    QCoro::Task<> uploadTaskPatches(SyncDatabase& database, QList<CrudEntry> changes, std::stop_token stop);
    QCoro::Task<> uploadProfileChanges(SyncDatabase& database, QList<CrudEntry> changes, std::stop_token stop);
    // The signed-in user's view preferences go up as the patches this device made
    // ("apply_view_prefs_patch"), the rest of the row as usual; a write without
    // patches (queued by an older version) goes up whole.
    QCoro::Task<> uploadProfileChange(SyncDatabase& database, CrudEntry change);
    QCoro::Task<> uploadTaskPatch(SyncDatabase& database, CrudEntry change);
    // Awaits one backend request: a passing failure throws SyncUploadError, a
    // lasting refusal RestRefusal.
    QCoro::Task<> send(QCoro::Task<> request);
    QCoro::Task<QJsonValue> send(QCoro::Task<QJsonValue> request);

    std::unique_ptr<SyncBackend> m_ownBackend;
    SyncBackend& m_backend;
    std::optional<QString> m_lastEnsuredProfileUserId;
    // The reader of the running upload.
    std::unique_ptr<UploadReadAhead> m_readAhead;
    // Answers without an outcome so far, per task id.
    QHash<QString, int> m_patchesWithoutOutcome;
};

} // namespace korvane

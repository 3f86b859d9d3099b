#pragma once

#include "database/sync/sync_bucket_storage.h"
#include "database/sync/sync_control.h"
#include "database/sync/sync_credentials.h"
#include "database/sync/sync_line.h"
#include "database/sync/sync_status.h"
#include "database/sync/sync_stream_client.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <stop_token>

namespace korvane {

class SyncConnector;
class SyncDatabase;

struct SyncClientOptions
{
    // Wait before reopening a failed or ended stream.
    int retryDelayMs = 5000;
    // Local writes are gathered this long before an upload starts.
    int uploadThrottleMs = 1000;
    // Failed uploads wait retryDelayMs, doubling up to this.
    int maxUploadBackoffMs = 60000;
    // Credentials this close to their expiry are fetched again.
    int credentialsMarginMs = 30000;
    // A write checkpoint request without an answer for this long has failed.
    int requestTimeoutMs = 30000;
    // No byte on the stream for this long (keepalives come every ~20 s) counts as a
    // dead link.
    int streamIdleTimeoutMs = 60000;
};

// The network half of the sync layer. Once connected with a connector it keeps a
// download stream open (reopening it after failures), applies validated
// checkpoints, and hands queued local writes to the connector, retrying with
// backoff. Its status changes are signalled. It runs on the thread of its database.
class SyncClient : public SyncControl
{
    Q_OBJECT

public:
    explicit SyncClient(SyncDatabase& database, SyncClientOptions options = {}, QObject* parent = nullptr);
    ~SyncClient() override;

    SyncDatabase& database() override { return m_database; }
    SyncBucketStorage& storage() { return m_storage; }
    const SyncStatus& status() const override { return m_status; }
    bool isConnectRequested() const override { return m_connector != nullptr; }

    void connect(SyncConnector& connector) override;
    void disconnect() override;
    void triggerUpload() override;
    QCoro::Task<qint64> pendingUploadCount() override;
    // Local writes were committed (by any connection on the file): an upload
    // follows after the throttle if anything is queued.
    void noteLocalWrites();

private:
    QCoro::Task<std::optional<SyncCredentials>> credentials();
    QCoro::Task<> dropCredentials();
    QCoro::Task<> openStream();
    QCoro::Task<> runUploads();
    QCoro::Task<> uploadQueue();
    QCoro::Task<> requestWriteCheckpoint();

    void onStreamOpened();
    void onStreamLine(const QByteArray& line);
    void onStreamFailed(int httpStatus, const QString& message);
    void handleLine(const SyncLine& line);
    void handleCheckpointOutcome(const CheckpointOutcome& outcome);
    void handleTokenExpiry(qint64 seconds);
    void restartStream(const QString& error, int delayMs);
    void scheduleReconnect(int delayMs);
    void scheduleUpload(int delayMs);
    void afterCheckpointApplied();
    QJsonObject streamRequestBody();
    bool claimAccount(const QString& userId);

    template<typename Change>
    void updateStatus(Change change)
    {
        SyncStatus next = m_status;
        change(next);
        if (next == m_status)
            return;
        m_status = next;
        Q_EMIT statusChanged(m_status);
    }

    SyncDatabase& m_database;
    SyncClientOptions m_options;
    SyncBucketStorage m_storage;
    // Short requests (the write checkpoint) and the stream use separate connection
    // pools: the stream holds its connection for good, and when that connection is
    // cut a request queued behind it on the same pool could wait for no answer.
    QNetworkAccessManager m_network;
    QNetworkAccessManager m_streamNetwork;
    SyncStreamClient m_stream;
    QTimer m_reconnectTimer;
    QTimer m_uploadTimer;
    SyncConnector* m_connector = nullptr;
    // Bumped by connect() and disconnect(): work started for an older connection
    // finds a different number when it resumes and stops.
    quint64 m_generation = 0;
    // Asked to stop by disconnect(): an upload of an older connection sends no
    // further request, and renewed for the next connection.
    std::stop_source m_uploadStop;
    std::optional<SyncCredentials> m_credentials;
    QString m_refreshedForShortToken;
    SyncStatus m_status;
    bool m_uploadRunning = false;
    bool m_uploadRequested = false;
    int m_uploadFailures = 0;
};

} // namespace korvane

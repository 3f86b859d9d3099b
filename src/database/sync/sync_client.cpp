/*
 * Runs both directions of the sync: a long-lived download stream, and upload passes that empty the
 * local queue, each started by its own single-shot timer. Stream lines go to m_storage, which
 * applies finished checkpoints. An upload pass hands the queue to the connector and then asks for
 * a write checkpoint, without which storage holds downloads back. connect() and disconnect() raise
 * m_generation, and coroutines compare it after a wait to notice that their connection is over. A
 * failed stream or upload pass is noted in the status and tried again by its timer.
 */
#include "database/sync/sync_client.h"

#include "database/sync/sync_connector.h"
#include "database/sync/sync_database.h"
#include "database/sync/sync_upload_error.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

namespace korvane {

namespace {

// Below this many seconds of token life the stream is reopened with a fresh token.
constexpr qint64 kShortTokenSeconds = 30;

// Kept out of the coroutines: g++ 12 miscompiles braced lists in a coroutine frame.
QUrl writeCheckpointUrl(const QUrl& endpoint, const QString& clientId)
{
    QUrl url = endpoint;
    // The name is added to the endpoint's own path, so a path of /api becomes
    // /api/write-checkpoint2.json.
    url.setPath(url.path() + QStringLiteral("/write-checkpoint2.json"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), clientId);
    url.setQuery(query);
    return url;
}

} // namespace

SyncClient::SyncClient(SyncDatabase& database, SyncClientOptions options, QObject* parent)
    : SyncControl(parent)
    , m_database(database)
    , m_options(options)
    , m_storage(database)
    , m_stream(m_streamNetwork)
{
    m_stream.setIdleTimeout(m_options.streamIdleTimeoutMs);
    // Read from the file, so the status shows the last sync before any connection is made.
    m_status.lastSyncedAt = m_storage.lastSyncedAt();
    m_reconnectTimer.setSingleShot(true);
    m_uploadTimer.setSingleShot(true);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] { openStream(); });
    QObject::connect(&m_uploadTimer, &QTimer::timeout, this, [this] { runUploads(); });
    QObject::connect(&m_stream, &SyncStreamClient::opened, this, &SyncClient::onStreamOpened);
    QObject::connect(&m_stream, &SyncStreamClient::lineReceived, this, &SyncClient::onStreamLine);
    QObject::connect(&m_stream, &SyncStreamClient::failed, this, &SyncClient::onStreamFailed);
    QObject::connect(&database, &SyncDatabase::tablesUpdated, this, &SyncClient::noteLocalWrites);
}

// Table updates that leave the upload queue empty start nothing. The throttle delay lets a burst
// of writes share one pass.
void SyncClient::noteLocalWrites()
{
    if (m_connector && m_storage.hasQueuedUploads())
        scheduleUpload(m_options.uploadThrottleMs);
}

SyncClient::~SyncClient()
{
    disconnect();
}

// Disconnecting first clears the timers, stream and credentials of the former connection. The
// connector is held by plain pointer and must live until disconnect(). The upload is scheduled at
// once to send edits left in the queue from earlier.
void SyncClient::connect(SyncConnector& connector)
{
    disconnect();
    m_connector = &connector;
    ++m_generation;
    openStream();
    scheduleUpload(0);
}

void SyncClient::disconnect()
{
    // Raised first, so a coroutine that resumes after this sees that it is outdated.
    ++m_generation;
    m_uploadStop.request_stop();
    // A stop request cannot be taken back, so the next connection needs a new source.
    // m_uploadRunning is left alone here: a pass that is still waiting clears it itself when it
    // resumes.
    m_uploadStop = std::stop_source();
    m_connector = nullptr;
    m_credentials.reset();
    m_reconnectTimer.stop();
    m_uploadTimer.stop();
    m_stream.close();
    updateStatus([](SyncStatus& status) {
        status.connected = false;
        status.connecting = false;
        status.downloading = false;
        status.uploading = false;
        status.downloadError.reset();
        status.uploadError.reset();
    });
}

void SyncClient::triggerUpload()
{
    scheduleUpload(0);
}

QCoro::Task<qint64> SyncClient::pendingUploadCount()
{
    co_return m_database.pendingUploadCount();
}

// The cached credentials serve until they come within the margin of their expiry; with a margin of
// 60000 ms, a token with 50 seconds left is fetched anew. Credentials without an expiry are kept
// until something drops them.
QCoro::Task<std::optional<SyncCredentials>> SyncClient::credentials()
{
    const QDateTime soon = QDateTime::currentDateTimeUtc().addMSecs(m_options.credentialsMarginMs);
    if (m_credentials && (!m_credentials->expiresAt || *m_credentials->expiresAt > soon))
        co_return std::optional<SyncCredentials>(m_credentials); // a copy: the task's return moves from what it is given
    if (!m_connector)
        co_return std::nullopt;
    const quint64 generation = m_generation;
    QPointer<SyncClient> self(this);
    std::optional<SyncCredentials> fetched = co_await m_connector->fetchCredentials();
    // A fetch that outlived its connection must not fill the cache of the next one, which may
    // belong to another account.
    if (self && generation == m_generation)
        m_credentials = fetched;
    co_return fetched;
}

QCoro::Task<> SyncClient::dropCredentials()
{
    // Cleared before the wait, so a credentials() call made meanwhile goes to the connector
    // instead of reusing the rejected copy.
    m_credentials.reset();
    if (m_connector)
        co_await m_connector->invalidateCredentials();
}

bool SyncClient::claimAccount(const QString& userId)
{
    // One file holds one account's rows: another account must neither see them
    // (download into them) nor send them (upload its queue).
    const std::optional<QString> owner = m_storage.accountId();
    if (!owner) {
        m_storage.setAccountId(userId);
        return true;
    }
    return *owner == userId;
}

QJsonObject SyncClient::streamRequestBody()
{
    QJsonArray buckets;
    // The op id travels as text because a JSON number held as a double is exact only up to 2^53.
    for (const BucketRequest& bucket : m_storage.bucketRequests())
        buckets.append(QJsonObject{{QString::fromUtf8("name"), bucket.name}, {QString::fromUtf8("after"), QString::number(bucket.after)}});
    return QJsonObject{{QString::fromUtf8("buckets"), buckets},
                       {QString::fromUtf8("include_checksum"), true},
                       {QString::fromUtf8("raw_data"), true},
                       {QString::fromUtf8("parameters"), QJsonObject{}},
                       {QString::fromUtf8("client_id"), m_storage.clientId()}};
}

QCoro::Task<> SyncClient::openStream()
{
    if (!m_connector)
        co_return;
    const quint64 generation = m_generation;
    QPointer<SyncClient> self(this);
    updateStatus([](SyncStatus& status) { status.connecting = true; });

    std::optional<SyncCredentials> credentials;
    QString failure;
    // Exceptions are caught here because the timer and connect() start this coroutine without
    // awaiting it, so nobody else would handle them.
    try {
        credentials = co_await this->credentials();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // During the wait the client may have been destroyed or reconnected. In the second case the
    // newer call owns the status and the stream, so this one leaves without touching either.
    if (!self || generation != m_generation)
        co_return;
    // Having no credentials and no error, as when nobody is signed in, is retried too, but sets no
    // downloadError.
    if (!failure.isEmpty() || !credentials) {
        updateStatus([&](SyncStatus& status) {
            status.connecting = false;
            status.connected = false;
            if (!failure.isEmpty())
                status.downloadError = failure;
        });
        scheduleReconnect(m_options.retryDelayMs);
        co_return;
    }
    if (!claimAccount(credentials->userId)) {
        qWarning() << "sync: this database belongs to another account; not syncing it";
        updateStatus([](SyncStatus& status) {
            status.connecting = false;
            status.downloadError = QString::fromUtf8("the local database belongs to another account");
        });
        // No reconnect is scheduled, since trying again with the same account would end the same
        // way.
        co_return;
    }
    // The body is built anew for each opening, so the stream continues from the ops stored by
    // then.
    m_stream.open(*credentials, streamRequestBody());
}

void SyncClient::onStreamOpened()
{
    updateStatus([](SyncStatus& status) {
        status.connected = true;
        status.connecting = false;
        status.downloadError.reset();
    });
}

// A line that cannot be parsed or stored ends the stream. The next one asks again from the last op
// that was committed.
void SyncClient::onStreamLine(const QByteArray& line)
{
    try {
        handleLine(parseSyncLine(line));
    } catch (const std::exception& error) {
        qWarning() << "sync: stream line failed:" << error.what();
        restartStream(QString::fromUtf8(error.what()), m_options.retryDelayMs);
    }
}

// Passes each kind of line to its handler and ignores kinds without a branch. Exceptions go up to
// onStreamLine(). The downloading flag set by a checkpoint stays on until the rows are applied or
// the stream ends.
void SyncClient::handleLine(const SyncLine& line)
{
    if (const auto* checkpoint = std::get_if<SyncCheckpoint>(&line)) {
        m_storage.startCheckpoint(*checkpoint);
        updateStatus([](SyncStatus& status) { status.downloading = true; });
    } else if (const auto* diff = std::get_if<SyncCheckpointDiff>(&line)) {
        m_storage.applyCheckpointDiff(*diff);
        updateStatus([](SyncStatus& status) { status.downloading = true; });
    } else if (const auto* data = std::get_if<SyncDataLine>(&line)) {
        m_storage.storeData(*data);
    } else if (const auto* complete = std::get_if<SyncCheckpointComplete>(&line)) {
        handleCheckpointOutcome(m_storage.completeCheckpoint(complete->lastOpId));
    } else if (const auto* partial = std::get_if<SyncPartialCheckpointComplete>(&line)) {
        handleCheckpointOutcome(m_storage.completePartialCheckpoint(partial->lastOpId, partial->priority));
    } else if (const auto* expiry = std::get_if<SyncTokenExpiresIn>(&line)) {
        handleTokenExpiry(expiry->seconds);
    }
}

void SyncClient::handleCheckpointOutcome(const CheckpointOutcome& outcome)
{
    if (!outcome.valid()) {
        // The failed buckets are gone locally; the next stream asks for them anew.
        restartStream(QString::fromUtf8("checksum mismatch in ") + outcome.failedBuckets.join(QLatin1String(", ")),
                      m_options.retryDelayMs);
        return;
    }
    // A valid outcome that was not applied needs nothing here: the checkpoint was partial or
    // superseded, or it waits in storage until runUploads() tries it again.
    if (outcome.applied)
        afterCheckpointApplied();
}

void SyncClient::afterCheckpointApplied()
{
    updateStatus([this](SyncStatus& status) {
        status.downloading = false;
        status.downloadError.reset();
        status.lastSyncedAt = m_storage.lastSyncedAt();
    });
}

// Handles three ranges: 0 or less means the token has expired and the stream restarts; 1 to 29
// seconds fetches a new token early; 30 or more acts as a keepalive. So 20 leads to a refresh and
// 45 to an upload check.
void SyncClient::handleTokenExpiry(qint64 seconds)
{
    if (seconds <= 0) {
        m_credentials.reset();
        restartStream(QString(), m_options.retryDelayMs);
        return;
    }
    if (seconds < kShortTokenSeconds) {
        const QString token = m_credentials ? m_credentials->token : QString();
        // A connector that hands back the same short-lived token would make this loop.
        if (token.isEmpty() || token == m_refreshedForShortToken)
            return;
        m_refreshedForShortToken = token;
        const quint64 generation = m_generation;
        QPointer<SyncClient> self(this);
        m_stream.close();
        // The coroutine gets its values as parameters, not captures: parameters are copied into
        // its frame, while the lambda object is gone after this statement and captures would
        // dangle once the coroutine resumes.
        [](SyncClient* client, QPointer<SyncClient> self, quint64 generation) -> QCoro::Task<> {
            co_await client->dropCredentials();
            if (self && generation == client->m_generation)
                client->openStream();
        }(this, self, generation);
        return;
    }
    // A keepalive also starts an upload pass, which asks for a write checkpoint that an earlier
    // pass failed to get.
    scheduleUpload(0);
}

void SyncClient::onStreamFailed(int httpStatus, const QString& message)
{
    qWarning() << "sync: stream ended:" << httpStatus << message;
    updateStatus([&](SyncStatus& status) {
        status.connected = false;
        status.connecting = false;
        status.downloading = false;
        status.downloadError = message;
    });
    // The token was refused, so the connector is told to discard it before the reconnect, which
    // then needs no delay. Other failures wait for the normal retry delay.
    if (httpStatus == 401) {
        const quint64 generation = m_generation;
        QPointer<SyncClient> self(this);
        [](SyncClient* client, QPointer<SyncClient> self, quint64 generation) -> QCoro::Task<> {
            co_await client->dropCredentials();
            if (self && generation == client->m_generation)
                client->scheduleReconnect(0);
        }(this, self, generation);
        return;
    }
    scheduleReconnect(m_options.retryDelayMs);
}

void SyncClient::restartStream(const QString& error, int delayMs)
{
    m_stream.close();
    updateStatus([&](SyncStatus& status) {
        status.connected = false;
        status.downloading = false;
        // An empty error, as passed for an expired token, leaves an earlier downloadError in the
        // status.
        if (!error.isEmpty())
            status.downloadError = error;
    });
    scheduleReconnect(delayMs);
}

void SyncClient::scheduleReconnect(int delayMs)
{
    // Starting a running timer restarts it, so the latest request sets the delay. After
    // disconnect() there is no connector and nothing is scheduled.
    if (m_connector)
        m_reconnectTimer.start(delayMs);
}

void SyncClient::scheduleUpload(int delayMs)
{
    if (!m_connector)
        return;
    // The earlier due time wins, so a steady flow of writes cannot keep pushing the upload back.
    // With 50 ms left, a request for 1000 ms is ignored and one for 0 restarts the timer.
    if (m_uploadTimer.isActive() && m_uploadTimer.remainingTime() <= delayMs)
        return;
    m_uploadTimer.start(delayMs);
}

QCoro::Task<> SyncClient::runUploads()
{
    if (!m_connector)
        co_return;
    // One pass runs at a time; a request that comes in meanwhile is remembered and leads to
    // another pass at the end.
    if (m_uploadRunning) {
        m_uploadRequested = true;
        co_return;
    }
    // An empty queue with a pending target means the writes were sent but no write checkpoint was
    // obtained, so this pass only has to ask for one.
    const bool queued = m_storage.hasQueuedUploads();
    if (!queued && !m_storage.localTargetPending())
        co_return;

    const quint64 generation = m_generation;
    QPointer<SyncClient> self(this);
    m_uploadRunning = true;
    m_uploadRequested = false;
    // C++ does not allow co_await inside a catch block, so the error is carried out in these two
    // variables and dealt with afterwards.
    QString failure;
    bool unauthorized = false;
    try {
        if (queued) {
            updateStatus([](SyncStatus& status) { status.uploading = true; });
            co_await uploadQueue();
            if (!self)
                co_return;
        }
        if (generation == m_generation)
            co_await requestWriteCheckpoint();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        const auto* uploadError = dynamic_cast<const SyncUploadError*>(&error);
        unauthorized = uploadError && uploadError->unauthorized();
    }
    if (!self)
        co_return;
    // Cleared before the generation check, because the flag is shared by all connections; left
    // set, it would block the uploads of the new one.
    m_uploadRunning = false;
    if (generation != m_generation) {
        // A reconnect while this ran asked for an upload of its own and was told to
        // wait; without this the new connection would neither send what is queued nor
        // ask for its write checkpoint, and downloads would wait for the next write or
        // keepalive.
        if (m_uploadRequested)
            scheduleUpload(0);
        co_return;
    }

    if (!failure.isEmpty()) {
        qWarning() << "sync: upload failed, will retry:" << failure;
        ++m_uploadFailures;
        updateStatus([&](SyncStatus& status) {
            status.uploading = false;
            status.uploadError = failure;
        });
        if (unauthorized)
            co_await dropCredentials();
        if (!self || generation != m_generation)
            co_return;
        // The delay doubles with each failure in a row up to the maximum: a retry delay of 1000 ms
        // gives 1000, 2000, 4000, 8000. Capping the shift at 16 and computing in 64 bits keeps a
        // long run of failures from overflowing.
        const int backoff = int(std::min<qint64>(qint64(m_options.retryDelayMs) << std::min(m_uploadFailures - 1, 16),
                                                 m_options.maxUploadBackoffMs));
        scheduleUpload(backoff);
        co_return;
    }
    m_uploadFailures = 0;
    updateStatus([](SyncStatus& status) {
        status.uploading = false;
        status.uploadError.reset();
    });
    // A validated checkpoint may have been waiting for this pass. If the server had already
    // confirmed write checkpoint 42 and the target was just set to 42, the gate is open now and no
    // further line needs to arrive.
    if (m_storage.applyValidatedCheckpoint())
        afterCheckpointApplied();
    // Picks up edits queued while the pass ran.
    if (m_uploadRequested || m_storage.hasQueuedUploads())
        scheduleUpload(0);
}

QCoro::Task<> SyncClient::uploadQueue()
{
    // Only the account the file belongs to may send its queue.
    const std::stop_token stop = m_uploadStop.get_token();
    QPointer<SyncClient> self(this);
    const std::optional<SyncCredentials> credentials = co_await this->credentials();
    // The stop token was taken before the wait on purpose: disconnect() installs a new source, and
    // a token read from it now would not show the stop.
    if (!self || stop.stop_requested())
        co_return;
    // Throwing, rather than returning, makes runUploads() record the failure and try again with
    // its backoff.
    if (!credentials)
        throw SyncUploadError(0, QString::fromUtf8("not signed in"));
    if (!claimAccount(credentials->userId))
        throw SyncUploadError(0, QString::fromUtf8("the local database belongs to another account"));
    // Must come before the sending. Once the queue is empty this marker alone keeps the gate shut,
    // and without it a checkpoint lacking the new edits could overwrite them before the write
    // checkpoint is known.
    m_storage.markLocalWritesPending();
    co_await m_connector->uploadData(m_database, stop);
}

QCoro::Task<> SyncClient::requestWriteCheckpoint()
{
    if (m_storage.hasQueuedUploads() || !m_storage.localTargetPending())
        co_return;
    // Read before the request goes out, so that setLocalTarget() can detect edits queued while the
    // answer was on its way.
    const qint64 sequence = m_storage.uploadQueueSequence();
    const std::optional<SyncCredentials> credentials = co_await this->credentials();
    if (!credentials)
        throw SyncUploadError(0, QString::fromUtf8("no credentials for the write checkpoint"));
    QNetworkRequest request(writeCheckpointUrl(credentials->endpoint, m_storage.clientId()));
    request.setRawHeader("Authorization", "Token " + credentials->token.toUtf8());
    request.setTransferTimeout(m_options.requestTimeoutMs);
    QPointer<SyncClient> self(this);
    QNetworkReply* reply = m_network.get(request);
    co_await reply;
    // The reply is a child of m_network and goes away with it, so it is not touched once the
    // client is gone.
    if (!self)
        co_return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer, as after a timeout, the attribute is missing and the status is 0,
    // which ends up here as well.
    if (status != 200)
        throw SyncUploadError(status, QString::fromUtf8("write checkpoint: HTTP %1 %2").arg(status).arg(reply->errorString()));
    // Missing levels yield empty objects instead of errors, so an answer of another shape is left
    // for parseOpId() to judge.
    const QJsonValue value = QJsonDocument::fromJson(reply->readAll())
                                 .object()
                                 .value(QString::fromUtf8("data"))
                                 .toObject()
                                 .value(QString::fromUtf8("write_checkpoint"));
    const std::optional<quint64> checkpoint = parseOpId(value);
    if (!checkpoint)
        throw SyncUploadError(status, QString::fromUtf8("write checkpoint: unreadable answer"));
    // If the queue has changed the target is not set and the marker stays, so a later pass asks
    // again.
    m_storage.setLocalTarget(*checkpoint, sequence);
}

} // namespace korvane

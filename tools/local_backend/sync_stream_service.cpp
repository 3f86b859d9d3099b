/*
 * Serves each user's op log over long-lived streams and answers write checkpoints. open
 * authenticates the caller, makes room, and sends a checkpoint, the ops after the client's
 * position and a completion line. Later writes go through record inside their transaction and push
 * after the commit; sendPending then sends each affected open stream the ops past its last sent
 * one. m_streams, kept in opening order, is shared by the limits, the pushes and the checkpoint
 * notices, and a stream leaves it through its closed signal.
 */
#include "local_backend/sync_stream_service.h"

#include "local_backend/backend_http_server.h"
#include "local_backend/backend_request.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/json_row.h"
#include "local_backend/sync_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kOpsPerLine = 1000;
constexpr int kBucketPriority = 3;

BackendReply streamError(int status, const QString& code, const QString& description,
                         const QString& name = u"AuthorizationError"_s)
{
    return BackendReply::json(status, QJsonObject{{"error", QJsonObject{{"code", code},
                                                                       {"status", status},
                                                                       {"description", description},
                                                                       {"name", name}}}});
}

} // namespace

SyncStreamService::SyncStreamService(Connection& connection, const CallerResolver& callers, int keepaliveSeconds,
                                     StreamLimits limits, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_callers(callers)
    , m_log(connection)
    , m_keepaliveSeconds(keepaliveSeconds)
    , m_limits(limits)
{
}

SyncStreamService::~SyncStreamService() = default;

QSet<QString> SyncStreamService::record(const ChangeSet& changes)
{
    return m_log.record(changes);
}

std::optional<BackendReply> SyncStreamService::authorize(const BackendRequest& request, Caller* caller) const
{
    QString token = request.authorization("Token");
    // The Token scheme wins when both are present; Bearer is read only if it gives nothing.
    if (token.isEmpty())
        token = request.authorization("Bearer");
    if (token.isEmpty())
        return streamError(401, u"PSYNC_S2106"_s, u"Authentication required"_s);
    *caller = m_callers.resolveToken(token);
    // Tested ahead of isUser() so that an expired token gets its own code instead of the signature
    // error.
    if (caller->state == Caller::State::Expired)
        return streamError(401, u"PSYNC_S2103"_s, u"JWT has expired"_s);
    if (!caller->isUser())
        return streamError(401, u"PSYNC_S2101"_s, u"Could not verify JWT signature"_s);
    return std::nullopt;
}

QJsonObject SyncStreamService::bucketEntry(const QString& userId)
{
    const BucketState state = m_log.bucket(userId);
    // The checksum is widened to 64 bits so that values above 2147483647 stay positive in the
    // JSON.
    return QJsonObject{{"bucket", SyncOpLog::bucketName(userId)},
                       {"checksum", qint64(state.checksum)},
                       {"count", state.count},
                       {"priority", kBucketPriority}};
}

std::optional<BackendReply> SyncStreamService::open(const BackendRequest& request, QTcpSocket* socket,
                                                    std::optional<int> cutAfterLines)
{
    Caller caller;
    if (auto refusal = authorize(request, &caller))
        return refusal;
    // Runs before the total check, so a user at their own limit frees a slot and can reconnect
    // even when the service is full.
    makeRoomFor(caller.userId);
    if (m_streams.size() >= m_limits.total)
        return streamError(503, u"PSYNC_S2003"_s, u"Too many open sync streams"_s, u"ServiceError"_s);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Stays 0, meaning the whole bucket, when the client doesn't name its bucket or sends a
    // position that isn't a number. Entries for other buckets are ignored, so a client can't ask
    // for another user's ops.
    qint64 after = 0;
    for (const QJsonValue& bucket : body.value("buckets").toArray()) {
        if (bucket.toObject().value("name").toString() == SyncOpLog::bucketName(caller.userId))
            after = bucket.toObject().value("after").toString().toLongLong();
    }
    auto* stream = new SyncStream(socket, caller.userId, body.value("client_id").toString(), caller.expiresAt, this);
    m_streams.append(stream);
    connect(stream, &SyncStream::closed, this, [this, stream] {
        m_streams.removeAll(stream);
        // Deletion is deferred because closed can fire from inside the stream's own methods, and
        // while start or sendInitial below still use the stream.
        stream->deleteLater();
    });
    // Has to precede start, whose first keepalive already counts: with a cut after 1, that
    // keepalive goes out and the checkpoint line drops the connection.
    if (cutAfterLines)
        stream->cutAfter(*cutAfterLines);
    stream->start(m_keepaliveSeconds);
    sendInitial(*stream, after);
    return std::nullopt;
}

void SyncStreamService::makeRoomFor(const QString& userId)
{
    // Collected into a separate list because close() emits closed, which removes the stream from
    // m_streams at once. With 3 open and a limit of 3, one is closed, leaving room for the new
    // one.
    QList<SyncStream*> own;
    for (SyncStream* stream : std::as_const(m_streams)) {
        if (stream->userId() == userId)
            own << stream;
    }
    // Oldest first: m_streams keeps the order they opened in.
    for (qsizetype i = 0; i + m_limits.perUser <= own.size(); ++i)
        own.at(i)->close();
}

void SyncStreamService::sendInitial(SyncStream& stream, qint64 after)
{
    const qint64 head = m_log.head();
    // Op ids travel as strings, since JSON readers that hold numbers as doubles lose exactness
    // above 2^53.
    QJsonObject checkpoint{{"last_op_id", QString::number(head)}, {"buckets", QJsonArray{bucketEntry(stream.userId())}}};
    if (const auto written = m_log.writeCheckpoint(stream.userId(), stream.clientId()))
        checkpoint.insert("write_checkpoint", QString::number(*written));
    stream.writeLine(QJsonObject{{"checkpoint", checkpoint}});
    sendData(stream, after);
    stream.writeLine(QJsonObject{{"checkpoint_complete", QJsonObject{{"last_op_id", QString::number(head)}}}});
    // Marks where the next diff starts, even if the bucket had no ops to send.
    stream.setLastSentOp(head);
}

void SyncStreamService::sendData(SyncStream& stream, qint64 after)
{
    QString bucket;
    JsonRow::appendString(bucket, SyncOpLog::bucketName(stream.userId()));
    while (true) {
        // One op more than fits is requested, only to learn whether another line follows; it is
        // read again on the next turn. 2500 ops give lines of 1000, 1000 and 500, while exactly
        // 1000 give a single line with has_more false.
        const QList<SyncOpLog::StreamOp> ops = m_log.opsAfter(stream.userId(), after, kOpsPerLine + 1);
        if (ops.isEmpty())
            return;
        const bool hasMore = ops.size() > kOpsPerLine;
        const qsizetype count = qMin<qsizetype>(ops.size(), kOpsPerLine);
        const qint64 nextAfter = ops.at(count - 1).opId;
        // Assembled as text because the ops are already JSON, which spares parsing and writing
        // them again. The bucket name was quoted by appendString, so it gets no quotes here.
        QByteArray line = "{\"data\":{\"after\":\"" + QByteArray::number(after) + "\",\"bucket\":" + bucket.toUtf8()
            + ",\"data\":[";
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                line += ',';
            line += ops.at(i).json;
        }
        line += "],\"has_more\":" + QByteArray(hasMore ? "true" : "false") + ",\"next_after\":\""
            + QByteArray::number(nextAfter) + "\"}}";
        stream.writeText(line);
        after = nextAfter;
        if (!hasMore)
            return;
    }
}

// Without the bucket, the diff lists no updated buckets and no data lines follow; it serves to
// carry the write checkpoint.
void SyncStreamService::sendDiff(SyncStream& stream, bool withBucket)
{
    const qint64 head = m_log.head();
    QJsonObject diff{{"last_op_id", QString::number(head)},
                     {"updated_buckets", withBucket ? QJsonArray{bucketEntry(stream.userId())} : QJsonArray{}},
                     {"removed_buckets", QJsonArray{}}};
    if (const auto written = m_log.writeCheckpoint(stream.userId(), stream.clientId()))
        diff.insert("write_checkpoint", QString::number(*written));
    stream.writeLine(QJsonObject{{"checkpoint_diff", diff}});
    if (withBucket)
        sendData(stream, stream.lastSentOp());
    stream.writeLine(QJsonObject{{"checkpoint_complete", QJsonObject{{"last_op_id", QString::number(head)}}}});
    stream.setLastSentOp(head);
}

void SyncStreamService::push(const QSet<QString>& users)
{
    // Checked before the merge so that one timer serves a run of writes: pushes for {a} and then
    // {b} lead to one sendPending for both. An empty set may arm the timer too, which then sends
    // nothing.
    if (m_pendingPush.isEmpty())
        QTimer::singleShot(0, this, &SyncStreamService::sendPending);
    m_pendingPush |= users;
}

void SyncStreamService::sendPending()
{
    // Emptying the set first lets a later push arm a new timer.
    const QSet<QString> users = std::exchange(m_pendingPush, {});
    for (SyncStream* stream : std::as_const(m_streams)) {
        if (users.contains(stream->userId()) && stream->isOpen())
            sendDiff(*stream, true);
    }
}

BackendReply SyncStreamService::writeCheckpoint(const BackendRequest& request)
{
    Caller caller;
    if (auto refusal = authorize(request, &caller))
        return *refusal;
    const QString clientId = request.queryValue(u"client_id"_s);
    const qint64 value = m_log.nextWriteCheckpoint(caller.userId, clientId);
    // Writes are applied at once, so the checkpoint is reached now; tell the
    // client's streams after this answer has gone out.
    QTimer::singleShot(0, this, [this, userId = caller.userId, clientId] {
        // Streams are looked up when the timer fires, not captured, because they may close in
        // between.
        for (SyncStream* stream : std::as_const(m_streams)) {
            if (stream->userId() == userId && stream->clientId() == clientId && stream->isOpen())
                sendDiff(*stream, false);
        }
    });
    return BackendReply::json(200, QJsonObject{{"data", QJsonObject{{"write_checkpoint", QString::number(value)}}}});
}

} // namespace korvane

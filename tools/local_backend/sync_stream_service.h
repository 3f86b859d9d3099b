#pragma once

#include "local_backend/backend_reply.h"
#include "local_backend/change_set.h"
#include "local_backend/sync_op_log.h"

#include <QList>
#include <QObject>
#include <QSet>

class QTcpSocket;

namespace korvane {

struct BackendRequest;
struct Caller;
class CallerResolver;
class Connection;
class SyncStream;

// The sync service: POST /sync/stream (NDJSON: checkpoint, data, checkpoint_complete,
// then live checkpoint_diff pushes and keepalives) and GET /write-checkpoint2.json.
class SyncStreamService : public QObject
{
    Q_OBJECT
public:
    struct StreamLimits
    {
        int total = 0;
        int perUser = 0;
    };
    // At most `limits.total` streams are open, and at most `limits.perUser` of one
    // user: a user's next stream closes their oldest, so nobody holds streams for
    // others' share, while a device that reconnects before its old stream is seen
    // to drop still gets in.
    SyncStreamService(Connection& connection, const CallerResolver& callers, int keepaliveSeconds, StreamLimits limits,
                      QObject* parent = nullptr);
    ~SyncStreamService() override;

    // Inside the write's transaction: appends the ops; returns the users whose bucket changed.
    QSet<QString> record(const ChangeSet& changes);
    // After the commit: sends the new ops to those users' open streams once the
    // current request is answered, so that the writer has its answer first and the
    // pushes of writes in a row go out together.
    void push(const QSet<QString>& users);

    // Fewer streams in all than asked for (the open-file limit allows no more).
    void setStreamCap(int total) { m_limits.total = total; }
    // Starts a stream on the socket, or returns the refusal to answer instead (503
    // when every stream slot is taken).
    std::optional<BackendReply> open(const BackendRequest& request, QTcpSocket* socket,
                                     std::optional<int> cutAfterLines = std::nullopt);
    BackendReply writeCheckpoint(const BackendRequest& request);

private:
    std::optional<BackendReply> authorize(const BackendRequest& request, Caller* caller) const;
    QJsonObject bucketEntry(const QString& userId);
    void sendInitial(SyncStream& stream, qint64 after);
    void sendData(SyncStream& stream, qint64 after);
    void sendDiff(SyncStream& stream, bool withBucket);
    void sendPending();
    // Closes the user's oldest streams until they may open one more.
    void makeRoomFor(const QString& userId);

    Connection& m_connection;
    const CallerResolver& m_callers;
    SyncOpLog m_log;
    int m_keepaliveSeconds;
    StreamLimits m_limits;
    QList<SyncStream*> m_streams;
    QSet<QString> m_pendingPush;
};

} // namespace korvane

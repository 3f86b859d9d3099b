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
    SyncStreamService(Connection& connection, const CallerResolver& callers, int keepaliveSeconds, QObject* parent = nullptr);
    ~SyncStreamService() override;

    // Inside the write's transaction: appends the ops; returns the users whose bucket changed.
    QSet<QString> record(const ChangeSet& changes);
    // After the commit: sends the new ops to those users' open streams once the
    // current request is answered, so that the writer has its answer first and the
    // pushes of writes in a row go out together.
    void push(const QSet<QString>& users);

    // Starts a stream on the socket, or returns the refusal to answer instead.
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

    Connection& m_connection;
    const CallerResolver& m_callers;
    SyncOpLog m_log;
    int m_keepaliveSeconds;
    QList<SyncStream*> m_streams;
    QSet<QString> m_pendingPush;
};

} // namespace korvane

#pragma once

#include "local_backend/backend_reply.h"
#include "local_backend/change_set.h"

#include <QObject>
#include <QSet>

class QTcpSocket;

namespace korvane {

struct BackendRequest;
class CallerResolver;
class Connection;

// The sync service: one bucket per user fed from the op log, NDJSON streams.
class SyncStreamService : public QObject
{
    Q_OBJECT
public:
    SyncStreamService(Connection& connection, const CallerResolver& callers, int keepaliveSeconds, QObject* parent = nullptr);
    ~SyncStreamService() override;

    // Inside the write's transaction: appends the ops; returns the users whose bucket changed.
    QSet<QString> record(const ChangeSet& changes);
    // After the commit: sends the new ops to those users' open streams.
    void push(const QSet<QString>& users);

    void open(const BackendRequest& request, QTcpSocket* socket);
    BackendReply writeCheckpoint(const BackendRequest& request);

private:
    Connection& m_connection;
    const CallerResolver& m_callers;
    int m_keepaliveSeconds;
};

} // namespace korvane

#include "local_backend/sync_stream_service.h"

#include "local_backend/backend_http_server.h"

#include <QTcpSocket>

namespace korvane {

SyncStreamService::SyncStreamService(Connection& connection, const CallerResolver& callers, int keepaliveSeconds,
                                     QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_callers(callers)
    , m_keepaliveSeconds(keepaliveSeconds)
{
}

SyncStreamService::~SyncStreamService() = default;

QSet<QString> SyncStreamService::record(const ChangeSet&)
{
    return {};
}

void SyncStreamService::push(const QSet<QString>&)
{
}

void SyncStreamService::open(const BackendRequest&, QTcpSocket* socket)
{
    BackendHttpServer::writeReply(socket, BackendReply::empty(503));
}

BackendReply SyncStreamService::writeCheckpoint(const BackendRequest&)
{
    return BackendReply::empty(503);
}

} // namespace korvane

/*
 * Accepts TCP connections for the HTTP server and decides which of them keep a place once the cap
 * is reached. Each accepted socket gets a RequestWatch, and m_watches ties the two together; its
 * size is the count held against the cap. The request notices look the watch up by socket, and
 * each new wait takes the next number from m_waits, so the smallest number among the waiting marks
 * the longest wait.
 */
#include "local_backend/guarded_tcp_server.h"

#include "local_backend/request_watch.h"

#include <QTcpSocket>

namespace korvane {

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    if (m_watches.size() >= m_limits.maxConnections && !evictLongestWaiting()) {
        refuse(handle);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    // Answers and stream lines go out at once, not after the peer's delayed ACK.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Made before the HTTP server takes the socket, so it sees each byte first.
    auto* watch = new RequestWatch(socket, m_limits.headerTimeoutMs, m_limits.bodyTimeoutMs);
    m_watches.insert(socket, watch);
    // Both signals can fire for one socket, and removing an absent key does nothing. The pointer
    // serves only as a key, as the socket may already be half destroyed.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_watches.remove(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_watches.remove(socket); });
    watch->awaitHead(++m_waits);
    addPendingConnection(socket);
}

void GuardedTcpServer::refuse(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Lets the pending 503 go out before closing, where abort() would drop it.
    socket->disconnectFromHost();
}

void GuardedTcpServer::requestReceived(QTcpSocket* socket)
{
    if (RequestWatch* watch = m_watches.value(socket))
        watch->requestReceived();
}

void GuardedTcpServer::requestAnswered(QTcpSocket* socket)
{
    if (RequestWatch* watch = m_watches.value(socket))
        watch->awaitHead(++m_waits);
}

void GuardedTcpServer::streamStarted(QTcpSocket* socket)
{
    m_watches.remove(socket);
}

bool GuardedTcpServer::evictLongestWaiting()
{
    QTcpSocket* longest = nullptr;
    quint64 oldest = 0;
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it) {
        const RequestWatch* watch = it.value();
        if (watch->isWaiting() && (!longest || watch->waitOrder() < oldest)) {
            longest = it.key();
            oldest = watch->waitOrder();
        }
    }
    if (!longest)
        return false;
    // The entry goes first, so the place is already free when abort() runs the disconnected
    // handler.
    m_watches.remove(longest);
    longest->abort();
    return true;
}

} // namespace korvane

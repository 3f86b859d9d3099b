#pragma once

#include <QHash>
#include <QTcpServer>

class QTcpSocket;

namespace korvane {

class RequestWatch;

// The figures come from the backend's options.
struct ConnectionLimits
{
    int headerTimeoutMs = 0;
    int bodyTimeoutMs = 0;
    int maxConnections = 0;
};

// The listening socket, with limits that keep idle, half-sent or oversized
// requests from holding every descriptor or filling memory (RequestWatch holds
// each connection to its times and sizes). At most so many request connections
// stay open: at the cap, a new one takes the place of the connection that has
// waited longest for a request's head or body, so that a client holding
// half-sent requests cannot lock others out; only when every connection is busy
// with a request is the new one answered 503 and closed. A connection that turns
// into a sync stream leaves the request slots (the sync service caps streams).
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr);

    // A whole request arrived: no time runs while it is handled.
    void requestReceived(QTcpSocket* socket);
    // Its answer went out: the time for the next request's head starts.
    void requestAnswered(QTcpSocket* socket);
    // The connection now carries a sync stream: it no longer takes a request slot.
    void streamStarted(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void refuse(qintptr handle);
    // Closes the connection that has waited longest for a request's head or body;
    // false when every connection is busy with a request.
    bool evictLongestWaiting();

    ConnectionLimits m_limits;
    QHash<QTcpSocket*, RequestWatch*> m_watches; // one per request connection
    quint64 m_waits = 0; // orders the waits for requests, oldest first
};

} // namespace korvane

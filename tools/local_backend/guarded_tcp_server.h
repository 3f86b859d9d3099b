#pragma once

#include <QHash>
#include <QTcpServer>

class QTcpSocket;

namespace korvane {

// The figures come from the backend's options.
struct ConnectionLimits
{
    int headerTimeoutMs = 0;
    int bodyTimeoutMs = 0;
    int maxConnections = 0;
};

// The listening socket, with limits that keep idle or half-sent requests from
// holding every descriptor: a request's headers must arrive within a time from the
// connection's start or the previous answer, and its body within a time after the
// headers; a connection that misses its time is closed. At most so many
// connections stay open: at the cap, a new one takes the place of the connection
// that has waited longest for a request's headers, so that a client holding
// half-sent requests cannot lock others out; only when every connection is busy
// with a request is the new one answered 503 and closed.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit GuardedTcpServer(ConnectionLimits limits, QObject* parent = nullptr);

    // A whole request arrived: no time runs while it is handled.
    void requestReceived(QTcpSocket* socket);
    // Its answer went out: the time for the next request's headers starts.
    void requestAnswered(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    class RequestDeadline;

    void refuse(qintptr handle);
    // Closes the connection longest without a whole request head; false when every
    // connection is busy with a request.
    bool evictIdlest();

    ConnectionLimits m_limits;
    QHash<QTcpSocket*, RequestDeadline*> m_deadlines; // one per open connection
    quint64 m_headWaits = 0; // orders the waits for request heads, oldest first

};

} // namespace korvane

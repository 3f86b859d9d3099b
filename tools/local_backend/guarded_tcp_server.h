#pragma once

#include <QHash>
#include <QTcpServer>

class QTcpSocket;

namespace korvane {

struct ConnectionLimits
{
    int headerTimeoutMs = 20000;
    int bodyTimeoutMs = 60000;
    int maxConnections = 256;
};

// The listening socket, with limits that keep idle or half-sent requests from
// holding every descriptor: at most so many open connections (more are answered
// 503 and closed), a request's headers must arrive within a time from the
// connection's start or the previous answer, and its body within a time after the
// headers. A connection that misses its time is closed.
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

    ConnectionLimits m_limits;
    QHash<QTcpSocket*, RequestDeadline*> m_deadlines; // one per open connection

};

} // namespace korvane

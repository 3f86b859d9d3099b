#include "local_backend/guarded_tcp_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace korvane {

// The deadline of one connection, owned by its socket.
class GuardedTcpServer::RequestDeadline : public QObject
{
public:
    explicit RequestDeadline(QTcpSocket* socket) : QObject(socket), m_socket(socket)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, socket, &QTcpSocket::abort);
    }

    void awaitHeaders(int timeoutMs, quint64 order)
    {
        m_inHeaders = true;
        m_headWaitOrder = order;
        m_tail.clear();
        m_timer.start(timeoutMs);
    }

    // Looks at newly arrived bytes (before the HTTP parser takes them) for the end
    // of the headers; from there the body's time runs.
    void bytesArrived(int bodyTimeoutMs)
    {
        if (!m_inHeaders || !m_timer.isActive())
            return;
        const QByteArray seen = m_tail + m_socket->peek(m_socket->bytesAvailable());
        if (seen.contains("\r\n\r\n")) {
            m_inHeaders = false;
            m_timer.start(bodyTimeoutMs);
        } else {
            m_tail = seen.right(3);
        }
    }

    void stop() { m_timer.stop(); }

    // Waiting for a request's head (idle, or the head only partly sent), not
    // handling or answering a request.
    bool awaitingHead() const { return m_inHeaders && m_timer.isActive(); }
    quint64 headWaitOrder() const { return m_headWaitOrder; }

private:
    QTcpSocket* m_socket;
    QTimer m_timer;
    QByteArray m_tail;
    bool m_inHeaders = true;
    quint64 m_headWaitOrder = 0;
};

GuardedTcpServer::GuardedTcpServer(ConnectionLimits limits, QObject* parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    if (m_deadlines.size() >= m_limits.maxConnections && !evictIdlest()) {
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
    auto* deadline = new RequestDeadline(socket);
    m_deadlines.insert(socket, deadline);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_deadlines.remove(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_deadlines.remove(socket); });
    // Connected before the HTTP server's own handler, so the bytes are still there.
    const int bodyTimeoutMs = m_limits.bodyTimeoutMs;
    connect(socket, &QTcpSocket::readyRead, deadline, [deadline, bodyTimeoutMs] { deadline->bytesArrived(bodyTimeoutMs); });
    deadline->awaitHeaders(m_limits.headerTimeoutMs, ++m_headWaits);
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
    socket->disconnectFromHost();
}

void GuardedTcpServer::requestReceived(QTcpSocket* socket)
{
    if (RequestDeadline* deadline = m_deadlines.value(socket))
        deadline->stop();
}

void GuardedTcpServer::requestAnswered(QTcpSocket* socket)
{
    if (RequestDeadline* deadline = m_deadlines.value(socket))
        deadline->awaitHeaders(m_limits.headerTimeoutMs, ++m_headWaits);
}

bool GuardedTcpServer::evictIdlest()
{
    QTcpSocket* idlest = nullptr;
    quint64 oldest = 0;
    for (auto it = m_deadlines.cbegin(); it != m_deadlines.cend(); ++it) {
        const RequestDeadline* deadline = it.value();
        if (deadline->awaitingHead() && (!idlest || deadline->headWaitOrder() < oldest)) {
            idlest = it.key();
            oldest = deadline->headWaitOrder();
        }
    }
    if (!idlest)
        return false;
    m_deadlines.remove(idlest);
    idlest->abort();
    return true;
}

} // namespace korvane

#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace korvane {

// Watches one connection's bytes as they arrive, before the HTTP parser takes
// them, and holds the request to its limits:
//  - its head must arrive within a time from the connection's start or the
//    previous answer, and its body within a time after the head;
//  - its head is at most kMaxHeadBytes (431), and its body at most its route's
//    limit (413): refused from the Content-Length before any of the body is read,
//    or cut off once a chunked body passes the limit.
// A connection that misses its time is closed; a refused one gets its answer and
// is closed, and the HTTP parser never sees the rest. Owned by its socket.
class RequestWatch : public QObject
{
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    RequestWatch(QTcpSocket* socket, int headTimeoutMs, int bodyTimeoutMs);

    // The next request's head is due; `order` ranks this wait among all others.
    void awaitHead(quint64 order);
    // The whole request arrived: no time runs while it is handled.
    void requestReceived();

    // Waiting for a request's head or body (idle, or a request only partly sent),
    // not handling or answering one.
    bool isWaiting() const { return (m_phase == Phase::Head || m_phase == Phase::Body) && m_timer.isActive(); }
    // When the request now waited for began its wait: lower is older.
    quint64 waitOrder() const { return m_waitOrder; }

private:
    enum class Phase { Head, Body, Busy, Refused };

    void bytesArrived();
    void headArrived(const QByteArray& head, qint64 bodyBytesSeen);
    void countBodyBytes(qint64 bytes);
    void refuse(int status, const QByteArray& reason, const QByteArray& message);

    QTcpSocket* m_socket;
    QTimer m_timer;
    int m_headTimeoutMs;
    int m_bodyTimeoutMs;
    Phase m_phase = Phase::Head;
    quint64 m_waitOrder = 0;
    QByteArray m_head; // the head so far
    qint64 m_bodyLimit = 0;
    qint64 m_chunkedBytes = -1; // body bytes of a chunked request so far; -1 when not chunked
};

} // namespace korvane

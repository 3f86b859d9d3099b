#include "local_backend/request_watch.h"

#include "local_backend/body_limit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace korvane {

namespace {

struct HeadFraming
{
    QByteArray target;
    qint64 contentLength = 0;
    bool chunked = false;
};

// The request target and how the body is framed, from a whole head.
HeadFraming framingOf(const QByteArray& head)
{
    HeadFraming framing;
    const QList<QByteArray> lines = head.trimmed().split('\n');
    const QList<QByteArray> requestLine = lines.value(0).simplified().split(' ');
    framing.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool isNumber = false;
            const qint64 length = value.toLongLong(&isNumber);
            // Unreadable or repeated lengths are the parser's to refuse; the largest counts here.
            if (isNumber)
                framing.contentLength = qMax(framing.contentLength, length);
        } else if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            framing.chunked = true;
        }
    }
    return framing;
}

} // namespace

RequestWatch::RequestWatch(QTcpSocket* socket, int headTimeoutMs, int bodyTimeoutMs)
    : QObject(socket)
    , m_socket(socket)
    , m_headTimeoutMs(headTimeoutMs)
    , m_bodyTimeoutMs(bodyTimeoutMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, socket, &QTcpSocket::abort);
    // Connected before the HTTP server's own handler, so the bytes are still unread.
    connect(socket, &QTcpSocket::readyRead, this, &RequestWatch::bytesArrived);
}

void RequestWatch::awaitHead(quint64 order)
{
    if (m_phase == Phase::Refused)
        return;
    m_phase = Phase::Head;
    m_waitOrder = order;
    m_head.clear();
    m_chunkedBytes = -1;
    m_timer.start(m_headTimeoutMs);
}

void RequestWatch::requestReceived()
{
    if (m_phase == Phase::Refused)
        return;
    m_phase = Phase::Busy;
    m_timer.stop();
}

// The HTTP parser reads everything that has arrived each time, so what is
// available here is what came since the last call.
void RequestWatch::bytesArrived()
{
    if (!m_timer.isActive())
        return;
    const qint64 arrived = m_socket->bytesAvailable();
    if (m_phase == Phase::Body) {
        countBodyBytes(arrived);
        return;
    }
    if (m_phase != Phase::Head)
        return;
    const qsizetype searchFrom = qMax<qsizetype>(0, m_head.size() - 3);
    m_head += m_socket->peek(arrived);
    const qsizetype end = m_head.indexOf("\r\n\r\n", searchFrom);
    if (end < 0) {
        if (m_head.size() > kMaxHeadBytes)
            refuse(431, "Request Header Fields Too Large", "The request's headers are too large");
        return;
    }
    const qsizetype bodyStart = end + 4;
    headArrived(m_head.left(bodyStart), m_head.size() - bodyStart);
}

void RequestWatch::headArrived(const QByteArray& head, qint64 bodyBytesSeen)
{
    if (head.size() > kMaxHeadBytes) {
        refuse(431, "Request Header Fields Too Large", "The request's headers are too large");
        return;
    }
    const HeadFraming framing = framingOf(head);
    m_head.clear();
    m_bodyLimit = BodyLimit::forTarget(framing.target);
    if (framing.contentLength > m_bodyLimit) {
        refuse(413, "Payload Too Large", "The request body exceeds the limit of this route");
        return;
    }
    m_phase = Phase::Body;
    m_timer.start(m_bodyTimeoutMs);
    if (framing.chunked) {
        m_chunkedBytes = 0;
        countBodyBytes(bodyBytesSeen);
    }
}

void RequestWatch::countBodyBytes(qint64 bytes)
{
    if (m_chunkedBytes < 0)
        return;
    m_chunkedBytes += bytes;
    if (m_chunkedBytes > m_bodyLimit)
        refuse(413, "Payload Too Large", "The request body exceeds the limit of this route");
}

void RequestWatch::refuse(int status, const QByteArray& reason, const QByteArray& message)
{
    m_phase = Phase::Refused;
    // The HTTP parser sees none of this request, and nothing more is buffered:
    // what the peer still sends stays unread until the connection closes.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    m_socket->setReadBufferSize(1);
    const QByteArray body = QJsonDocument(QJsonObject{{"message", QString::fromLatin1(message)}}).toJson(QJsonDocument::Compact);
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                    + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    m_socket->flush();
    m_socket->disconnectFromHost();
    // A peer that never takes the answer is cut all the same.
    m_timer.start(m_bodyTimeoutMs);
}

} // namespace korvane

/*
 * Accepts loopback connections, gathers each socket's bytes in its own buffer and cuts whole
 * requests out of it as they complete. Each request is recorded, then put to the handler, whose
 * result decides between a written response, a closed socket and silence. Connections stay open
 * after a normal response, so one socket can carry several requests.
 */
#include "support/fake_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvane::test {

QString RecordedRequest::path() const
{
    return QString::fromUtf8(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
}

QByteArray RecordedRequest::rawQuery() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QString RecordedRequest::queryValue(const QString& name) const
{
    // Splitting comes before decoding, so an escaped & or = inside a value survives. Only the
    // first = separates: a=1=2 gives 1=2 for a. The first match wins, and a name without = gives
    // an empty value, as does an absent one.
    for (const QByteArray& pair : rawQuery().split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray key = QByteArray::fromPercentEncoding(pair.left(equals < 0 ? pair.size() : equals));
        if (QString::fromUtf8(key) == name)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(equals < 0 ? QByteArray() : pair.mid(equals + 1)));
    }
    return {};
}

FakeHttpServer::FakeHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_handler(std::move(handler))
{
    // Port 0 lets the system choose a free port, which baseUrl() then reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

QUrl FakeHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

int FakeHttpServer::countRequests(const QString& path) const
{
    int count = 0;
    for (const RecordedRequest& request : m_requests)
        count += request.path() == path ? 1 : 0;
    return count;
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Buffers are keyed by socket address, so the entry must go with the socket; a later
        // socket at the same address would otherwise inherit its leftover bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
    }
}

void FakeHttpServer::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once, so this repeats until the buffer
    // holds no complete one.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        RecordedRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length").toInt();
        // The 4 is the blank line's \r\n\r\n. With headers ending at 100 and a length of 10, 114
        // bytes are needed; until then the buffer stays untouched and the headers are parsed again
        // on the next read.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the handler runs, so requests left hanging or dropped are counted too.
        m_requests.append(request);

        const std::optional<FakeResponse> response =
            m_handler ? m_handler(request) : std::optional<FakeResponse>(FakeResponse::json(404, "{}"));
        if (!response)
            continue; // hang
        // Must precede the test for negative statuses, which this one would also match and be
        // reset instead of closed in order.
        if (response->status == kCloseStatus) {
            socket->disconnectFromHost();
            return;
        }
        if (response->status < 0) {
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response->status) + " X\r\n";
        out += "Content-Type: application/json\r\n";
        for (const auto& [name, value] : response->headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(response->body.size()) + "\r\n\r\n";
        out += response->body;
        socket->write(out);
    }
}

} // namespace korvane::test

/*
 * Reads whole HTTP requests from the client socket, asks the proxy about each one, then forwards
 * it to the server or plays out the chosen fault. The fault's kind becomes m_mode, and that mode
 * decides what happens to the bytes the server sends back. The mode belongs to the latest request,
 * so the code relies on the client waiting for one answer before it sends the next request. Every
 * ending goes through closeBoth(), which also schedules the object's deletion.
 */
#include "support/fault_proxy_connection.h"

#include <QHostAddress>

namespace korvane::test {

namespace {

// The header name is matched without regard to case, and a head without it counts as having no
// body. "Content-Length: 12" loses its 15-character name, then the space, and gives 12.
qsizetype contentLength(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            return trimmed.mid(int(sizeof("content-length:")) - 1).trimmed().toLongLong();
    }
    return 0;
}

// The error bodies each service sends, so that the client reads them as it would
// read the real thing.
QByteArray faultBody(const QByteArray& target, int status)
{
    const QByteArray number = QByteArray::number(status);
    // The path prefix picks the JSON shape. Here 503 gives code PGRST001 and the message "injected
    // fault 503", while a status without its own case, such as 500, gets XX000.
    if (target.startsWith("/rest/v1/")) {
        const QByteArray code = status == 401 ? "PGRST301" : status == 503 ? "PGRST001" : status == 429 ? "PGRST429" : "XX000";
        return R"({"code":")" + code + R"(","details":null,"hint":null,"message":"injected fault )" + number + R"("})";
    }
    if (target.startsWith("/auth/v1/"))
        return R"({"code":)" + number + R"(,"error_code":"unexpected_failure","msg":"injected fault"})";
    // Any path outside the two prefixes above gets this nested error object.
    const QByteArray code = status == 401 ? "PSYNC_S2103" : "PSYNC_S2003";
    return R"({"error":{"code":")" + code + R"(","status":)" + number
        + R"(,"description":"injected fault","name":"ServiceError"}})";
}

// A status not listed keeps its own number on the status line but borrows the text for 500, so 502
// goes out as "502 Internal Server Error".
QByteArray reason(int status)
{
    switch (status) {
    case 401: return "Unauthorized";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

} // namespace

FaultProxyConnection::FaultProxyConnection(QTcpSocket* client, quint16 upstreamPort, FaultProxy& proxy)
    : QObject(&proxy)
    , m_client(client)
    , m_upstreamPort(upstreamPort)
    , m_proxy(proxy)
{
    // The client socket now lives and dies with this connection. The server socket is made later,
    // in forward(), so a request that is never passed on opens none.
    m_client->setParent(this);
    // Small writes go out at once: without this every request waits for a delayed ACK.
    m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_client, &QTcpSocket::readyRead, this, &FaultProxyConnection::onClientReadyRead);
    connect(m_client, &QTcpSocket::disconnected, this, &FaultProxyConnection::closeBoth);
}

void FaultProxyConnection::closeBoth()
{
    // Deletion is deferred, so the object can still be called after it has closed; the flag makes
    // a second call do nothing.
    if (m_closed)
        return;
    m_closed = true;
    // isHeld() turns false at once, before the deferred deletion takes place.
    m_mode = Mode::Pass;
    if (m_server) {
        // abort() can emit disconnected immediately; dropping the slots first keeps it from
        // calling back into this object.
        m_server->disconnect(this);
        m_server->abort();
    }
    m_client->disconnect(this);
    m_client->disconnectFromHost();
    deleteLater();
}

void FaultProxyConnection::onClientReadyRead()
{
    m_pending += m_client->readAll();
    // One read can carry several requests or only part of one, so whole requests are taken off the
    // front until none is left. A request held unsent stops the loop, and later bytes stay in
    // m_pending.
    while (!m_closed && m_mode != Mode::HoldUnsent) {
        const qsizetype headEnd = m_pending.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // If the head ends at index 96 and announces 20 body bytes, the request is complete at 96
        // + 4 + 20 = 120 bytes. Until then nothing is removed from the buffer.
        const qsizetype size = headEnd + 4 + contentLength(m_pending.left(headEnd + 4));
        if (m_pending.size() < size)
            return;
        const QByteArray request = m_pending.left(size);
        m_pending.remove(0, size);
        handleRequest(request);
    }
}

void FaultProxyConnection::handleRequest(const QByteArray& request)
{
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // value() yields an empty array for a missing part, so a malformed request line does not read
    // out of range.
    const QByteArray method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const std::optional<InjectedFault> fault = m_proxy.admit(method, target);
    // A kept-alive connection carries many requests; without this reset the previous request's
    // fault would apply to this one too.
    m_mode = Mode::Pass;
    if (!fault) {
        forward(request);
        return;
    }
    switch (fault->kind) {
    case InjectedFault::Kind::CloseUnanswered:
        closeBoth();
        return;
    case InjectedFault::Kind::HoldUnsent:
        m_mode = Mode::HoldUnsent;
        return;
    // The answer is made here and the server never sees the request. The mode stays Pass, ready
    // for the next request on the same connection.
    case InjectedFault::Kind::Status:
        answerWithStatus(target, fault->status);
        return;
    // This and the next two kinds let the server do the work. The mode is set before forward() so
    // that it already applies when the first answer bytes arrive.
    case InjectedFault::Kind::LoseAnswer:
        m_mode = Mode::LoseAnswer;
        break;
    case InjectedFault::Kind::Hold:
        m_mode = Mode::Hold;
        break;
    // All progress of an earlier cut is cleared, since leftover bytes or line counts would shift
    // the place of this one.
    case InjectedFault::Kind::CutStream:
        m_mode = Mode::Cut;
        m_cutAfterLines = fault->cutAfterLines;
        m_linesSent = 0;
        m_cutHeadSent = false;
        m_raw.clear();
        m_body.clear();
        break;
    }
    forward(request);
}

void FaultProxyConnection::forward(const QByteArray& request)
{
    // The server connection is reused between requests and replaced only when it is missing or has
    // dropped.
    if (!m_server || m_server->state() == QAbstractSocket::UnconnectedState) {
        if (m_server)
            m_server->deleteLater();
        m_server = new QTcpSocket(this);
        connect(m_server, &QTcpSocket::readyRead, this, &FaultProxyConnection::onServerReadyRead);
        connect(m_server, &QTcpSocket::disconnected, this, &FaultProxyConnection::onServerDisconnected);
        // The option is set after connecting because there is no native socket to apply it to
        // before that. The socket is also the context object, so the lambda cannot outlive it.
        connect(m_server, &QTcpSocket::connected, m_server,
                [server = m_server] { server->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        m_server->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }
    // Written once the connection stands.
    m_server->write(request);
}

void FaultProxyConnection::answerWithStatus(const QByteArray& target, int status)
{
    const QByteArray body = faultBody(target, status);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n"
        + "Content-Type: application/json\r\n";
    // These two statuses also tell the client to wait one second before it tries again.
    if (status == 503 || status == 429)
        head += "Retry-After: 1\r\n";
    // The length tells the client where the answer ends, as no closing connection marks it.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    // The connection stays open, as a server's error answer leaves it.
    m_client->write(head + body);
}

void FaultProxyConnection::onServerReadyRead()
{
    const QByteArray data = m_server->readAll();
    switch (m_mode) {
    case Mode::Pass:
        m_client->write(data);
        break;
    case Mode::LoseAnswer:
        // The server has handled the request: its answer is on its way.
        closeBoth();
        break;
    // The answer is read and dropped; only the fact that it came is kept, for isAnswerWithheld().
    case Mode::Hold:
        m_answerWithheld = true;
        break;
    case Mode::HoldUnsent:
        break;
    case Mode::Cut:
        passCutStream(data);
        break;
    }
}

void FaultProxyConnection::onServerDisconnected()
{
    // A held client must go on waiting even if the server hangs up, so the close is not passed on.
    if (m_mode == Mode::Hold || m_mode == Mode::HoldUnsent)
        return;
    closeBoth();
}

// The size is written in hexadecimal: 26 bytes go out as "1a", a line break, the payload and a
// line break. The payload must not be empty, because a chunk of size 0 ends the stream.
void FaultProxyConnection::writeChunk(const QByteArray& payload)
{
    m_client->write(QByteArray::number(payload.size(), 16) + "\r\n" + payload + "\r\n");
}

void FaultProxyConnection::passCutStream(const QByteArray& data)
{
    m_raw += data;
    // The head may arrive in pieces. It is collected until its blank line and then passed on
    // unchanged, so the client still expects chunks.
    if (!m_cutHeadSent) {
        const qsizetype headEnd = m_raw.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = m_raw.left(headEnd + 4);
        m_raw.remove(0, headEnd + 4);
        m_cutHeadSent = true;
        m_client->write(head);
        if (!head.startsWith("HTTP/1.1 200") || !head.toLower().contains("transfer-encoding: chunked")) {
            // Not a stream: nothing to cut.
            m_mode = Mode::Pass;
            // Body bytes that came along with the head go out untouched, and later reads take the
            // Pass branch.
            m_client->write(std::exchange(m_raw, {}));
            return;
        }
    }
    // Undo the chunked framing; the lines go out again one chunk each.
    while (true) {
        const qsizetype sizeEnd = m_raw.indexOf("\r\n");
        if (sizeEnd < 0)
            break;
        // Chunk sizes are hexadecimal and may carry extensions after a semicolon: "1a;x" means 26
        // bytes.
        const qsizetype size = m_raw.left(sizeEnd).split(';').value(0).trimmed().toLongLong(nullptr, 16);
        // The chunk is taken only when its data and closing line break are both here; otherwise it
        // waits in m_raw for the next read.
        if (m_raw.size() < sizeEnd + 2 + size + 2)
            break;
        m_body += m_raw.mid(sizeEnd + 2, size);
        m_raw.remove(0, sizeEnd + 2 + size + 2);
        if (size == 0) {
            m_client->write("0\r\n\r\n");
            m_mode = Mode::Pass;
            return;
        }
    }
    // Chunk borders need not match line ends, so lines are cut from the joined body. An unfinished
    // line stays in m_body until the rest of it arrives.
    while (m_linesSent < m_cutAfterLines) {
        const qsizetype end = m_body.indexOf('\n');
        if (end < 0)
            return;
        writeChunk(m_body.left(end + 1));
        m_body.remove(0, end + 1);
        ++m_linesSent;
    }
    // The cut needs at least one byte of the next line; with none here yet, the next read brings
    // it.
    if (m_body.isEmpty())
        return;
    const qsizetype lineEnd = m_body.indexOf('\n');
    const qsizetype lineSize = lineEnd < 0 ? m_body.size() : lineEnd;
    // Half of what has arrived of the line is sent: 9 bytes give 4. The minimum of 1 covers a
    // one-byte or empty line, where half would be 0 and the chunk would end the stream properly.
    writeChunk(m_body.left(std::max<qsizetype>(1, lineSize / 2)));
    closeBoth();
}

} // namespace korvane::test

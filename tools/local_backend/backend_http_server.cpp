/*
 * Connects Qt's HTTP parsing to the backend's own request and reply types. handleRequest()
 * converts the request, checks its Host header, applies a test fault if one is due, then offers it
 * to the stream opener and, when that does not claim the route, to the dispatcher. Ordinary
 * replies go out through answer(), which also reports them to the guarded server. That server is
 * told of a request's arrival, its answer or the start of a stream, so a new exit path has to keep
 * these reports in order.
 */
#include "local_backend/backend_http_server.h"

#include "local_backend/backend_reply.h"
#include "local_backend/backend_request.h"
#include "local_backend/fault_plan.h"
#include "local_backend/guarded_tcp_server.h"
#include "local_backend/query_string.h"

#include <QHttpServerRequest>
#include <QJsonObject>
#include <QTcpSocket>

namespace korvane {

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "UNKNOWN";
    }
}

// A status missing from the list still gets a well-formed status line, with the neutral word
// "Status" as its phrase. Clients go by the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 421: return "Misdirected Request";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

BackendRequest convert(const QHttpServerRequest& request)
{
    BackendRequest converted;
    converted.method = methodName(request.method());
    converted.path = request.url().path();
    // The query is passed on still percent-encoded, so an escaped "&" inside a value (%26) can be
    // told from one that separates two parameters.
    converted.query = parseQueryString(request.url().query(QUrl::FullyEncoded).toUtf8());
    // Header names are case-insensitive in HTTP. They are stored in lower case, so code that looks
    // them up, like isKnownHost() with "host", has one spelling to use.
    for (const auto& [name, value] : request.headers())
        converted.headers.insert(name.toLower(), value);
    converted.body = request.body();
    converted.sourceAddress = request.remoteAddress().toString();
    return converted;
}

} // namespace

BackendHttpServer::BackendHttpServer(Dispatcher dispatcher, StreamOpener streamOpener, FaultPlan* faults, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_dispatcher(std::move(dispatcher))
    , m_streamOpener(std::move(streamOpener))
    , m_faults(faults)
{
}

void BackendHttpServer::listenOn(GuardedTcpServer* server, const QByteArrayList& hosts)
{
    // Both members are set before bind() ties the server to this object, because handleRequest()
    // reads them for every request that comes in.
    m_server = server;
    m_hosts = hosts;
    bind(server);
}

void BackendHttpServer::writeReply(QTcpSocket* socket, const BackendReply& reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        // Names are tested as well as values. A header that fails is skipped whole, and the rest
        // of the reply is still sent.
        if (name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n'))
            continue;
        head += name + ": " + value + "\r\n";
    }
    // The length is always taken from the body, even when that is empty, so the client knows where
    // the answer ends on a connection that stays open. A reply that set its own Content-Length
    // would send the header twice.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
    // Out now, not at the next turn of the event loop: a write pushes its ops to the
    // open sync streams right after this, and the client waits for this answer to
    // send its next request, not for the ops.
    socket->flush();
}

bool BackendHttpServer::isKnownHost(const BackendRequest& request) const
{
    // The name counts, not the port: test proxies in front of the backend keep the
    // requests' own Host header.
    QByteArray host = request.header("host").trimmed().toLower();
    const qsizetype colon = host.lastIndexOf(':');
    if (colon > 0 && !host.endsWith(']')) {
        bool isPort = false;
        host.mid(colon + 1).toUShort(&isPort);
        if (!isPort)
            return false;
        host.truncate(colon);
    }
    // An empty list lets every name through. Entries must be in lower case and without a port,
    // since that is the form the header has been brought to.
    return m_hosts.isEmpty() || m_hosts.contains(host);
}

void BackendHttpServer::answer(QTcpSocket* socket, const BackendReply& reply)
{
    writeReply(socket, reply);
    if (m_server)
        m_server->requestAnswered(socket);
}

// Returning true tells Qt that the request has been taken care of, even where no answer is sent.
// With false, Qt would go on to missingHandler().
bool BackendHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (m_server)
        m_server->requestReceived(socket);
    const BackendRequest converted = convert(request);
    // Comes before the fault plan, the stream opener and the dispatcher, so a request with a
    // foreign Host reaches none of them.
    if (!isKnownHost(converted)) {
        answer(socket, BackendReply::json(421, QJsonObject{{"message", "Unknown Host header"}}));
        return true;
    }
    const std::optional<Fault> fault = m_faults ? m_faults->take(converted) : std::nullopt;
    std::optional<int> cutAfterLines;
    if (fault) {
        switch (fault->kind) {
        // The head promises 64 bytes of body but only "{" follows, which leaves the client 63
        // bytes short.
        case Fault::Kind::Close:
            // Cut in the middle of the answer: a dropped connection that no client
            // may quietly resend.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n{");
            // disconnectFromHost() still sends what is buffered before it closes, so the partial
            // answer gets out. abort() would throw it away.
            socket->disconnectFromHost();
            return true;
        case Fault::Kind::Timeout:
            return true; // never answered; the client gives up
        case Fault::Kind::Status:
            answer(socket, FaultPlan::statusReply(converted, fault->status));
            return true;
        // The one fault that lets the request go on, because the stream opener has to do the
        // cutting. On an ordinary route the number is not used and the normal answer is sent.
        case Fault::Kind::CutStream:
            cutAfterLines = fault->cutAfterLines;
            break;
        }
    }
    const StreamAnswer stream = m_streamOpener(converted, socket, cutAfterLines);
    // A refusal has to come with isStreamRoute set. Without it the code would go on to the
    // dispatcher and answer the same request twice.
    if (stream.refusal)
        answer(socket, *stream.refusal);
    if (stream.isStreamRoute) {
        // Only a stream that was really opened is reported as started. A refused one has already
        // been reported as answered.
        if (!stream.refusal && m_server)
            m_server->streamStarted(socket);
        return true;
    }
    answer(socket, m_dispatcher(converted));
    return true;
}

void BackendHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    answer(socket, BackendReply::empty(404));
}

} // namespace korvane

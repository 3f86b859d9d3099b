#include "shared/backend/http_transport.h"

#include "shared/backend/tcp_no_delay.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>


namespace korvane {

namespace {

// Deletes the reply when the request is over, unless its manager already took it down.
struct ReplyReleaser
{
    QPointer<QNetworkReply> reply;
    ~ReplyReleaser()
    {
        if (reply)
            reply->deleteLater();
    }
};

QNetworkReply* start(QNetworkAccessManager& network, const QNetworkRequest& request, const HttpRequest& outgoing)
{
    switch (outgoing.method) {
    case HttpMethod::Get:
        return network.get(request);
    case HttpMethod::Post:
        return network.post(request, outgoing.body);
    case HttpMethod::Put:
        return network.put(request, outgoing.body);
    case HttpMethod::Patch:
        return network.sendCustomRequest(request, QByteArrayLiteral("PATCH"), outgoing.body);
    case HttpMethod::Delete:
        return network.sendCustomRequest(request, QByteArrayLiteral("DELETE"), outgoing.body);
    }
    return network.get(request);
}

} // namespace

HttpTransport::HttpTransport(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_timeout(timeout)
{
}

HttpTransport::~HttpTransport() = default;

QCoro::Task<HttpReply> HttpTransport::send(HttpRequest outgoing)
{
    QNetworkRequest request(outgoing.url);
    for (const auto& [name, value] : outgoing.headers)
        request.setRawHeader(name, value);
    // A redirect from the API would be a misconfiguration; do not follow it with our headers.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const ReplyReleaser guard{start(*m_network, request, outgoing)};
    QPointer<QNetworkReply> reply = guard.reply;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply.data(), [&timedOut, reply] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    deadline.start(m_timeout);
    // The body is taken in steps as it arrives and the reply buffers at most one step,
    // so a body past the limit is refused with no more than the limit held: left to
    // itself the network thread would read a huge answer whole before any check ran.
    reply->setReadBufferSize(kReadStepBytes);
    bool tooLarge = false;
    const qint64 limit = m_maxBodyBytes;
    QByteArray body;
    const auto refuse = [&tooLarge, &body, reply] {
        tooLarge = true;
        body = QByteArray();
        if (reply)
            reply->abort();
    };
    const auto takeArrived = [&tooLarge, &body, reply, limit, refuse] {
        // A reply aborted by the deadline is closed; it has nothing more to give.
        if (tooLarge || !reply || !reply->isOpen())
            return;
        const qint64 room = limit - body.size();
        if (reply->bytesAvailable() > room) {
            refuse();
            return;
        }
        body += reply->readAll();
    };
    const auto checkDeclaredSize = [&tooLarge, reply, limit, refuse] {
        if (tooLarge || !reply)
            return;
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > limit)
            refuse();
    };
    const QMetaObject::Connection sizeWatch = connect(reply.data(), &QNetworkReply::metaDataChanged, reply.data(), checkDeclaredSize);
    const QMetaObject::Connection bodyWatch = connect(reply.data(), &QNetworkReply::readyRead, reply.data(), takeArrived);
    // The reply is let go after this frame ends and may still signal then; these
    // slots write into the frame's locals, so they are cut first.
    const auto stopWatching = qScopeGuard([&sizeWatch, &bodyWatch] {
        QObject::disconnect(sizeWatch);
        QObject::disconnect(bodyWatch);
    });

    co_await reply.get();
    deadline.stop();
    takeArrived();
    // The connection stays open for the next request; from now on it sends at once.
    enableTcpNoDelayTowardsPort(quint16(outgoing.url.port(outgoing.url.scheme() == QLatin1String("https") ? 443 : 80)));

    HttpReply result;
    result.timedOut = timedOut;
    if (tooLarge) {
        result.tooLarge = true;
        result.transportError = QStringLiteral("the answer is longer than %1 bytes").arg(limit);
        co_return result;
    }
    if (!reply) {
        result.transportError = QStringLiteral("the request was dropped");
        co_return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost in the middle of the answer (error codes below 100 are the
    // link's, not HTTP's) leaves a status but no whole answer: a write may not have
    // happened, so it must not read as success.
    const bool linkFailed = reply->error() > QNetworkReply::NoError && reply->error() < 100;
    if (!timedOut && status.isValid() && !linkFailed) {
        result.answered = true;
        result.status = status.toInt();
        result.body = std::move(body);
        for (const auto& [name, value] : reply->rawHeaderPairs())
            result.headers.insert(name.toLower(), value);
    } else {
        result.transportError = timedOut ? QStringLiteral("timed out") : reply->errorString();
    }
    co_return result;
}

} // namespace korvane

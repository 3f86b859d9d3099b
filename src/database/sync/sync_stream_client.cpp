/*
 * Keeps one long HTTP POST open and turns its answer into signals. Bytes of a 200 answer pass
 * through the line buffer and go out as lines; those of another status are collected as the
 * refusal's text. When the reply finishes, the rest is drained before failed() is emitted. m_reply
 * stands for the current stream and is null when there is none, so a handler may close the stream
 * from within a signal.
 */
#include "database/sync/sync_stream_client.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korvane {

namespace {

// The service's refusal reads {"error":{"code","status","description"}}.
QString describeRefusal(const QByteArray& body, const QString& fallback)
{
    // A body that is not JSON or has another shape yields empty objects and strings at each step,
    // so it ends in the fallback.
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    const QString description = error.value(QStringLiteral("description")).toString();
    const QString code = error.value(QStringLiteral("code")).toString();
    if (description.isEmpty() && code.isEmpty())
        return fallback;
    return code.isEmpty() ? description : code + QStringLiteral(": ") + description;
}

} // namespace

SyncStreamClient::SyncStreamClient(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , m_network(network)
{
}

SyncStreamClient::~SyncStreamClient()
{
    close();
}

void SyncStreamClient::open(const SyncCredentials& credentials, const QJsonObject& body)
{
    close();
    QUrl url = credentials.endpoint;
    // Added to the endpoint's own path: /api becomes /api/sync/stream.
    url.setPath(url.path() + QStringLiteral("/sync/stream"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Token " + credentials.token.toUtf8());
    request.setRawHeader("Accept", "application/x-ndjson");
    request.setRawHeader("x-user-agent", "korvane/0.1");
    request.setTransferTimeout(m_idleTimeoutMs);
    // Half a line left by the previous stream would otherwise be joined to the first line of this
    // one.
    m_lines.clear();
    m_errorBody.clear();
    m_openedSignalled = false;
    m_reply = m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    connect(m_reply, &QNetworkReply::readyRead, this, &SyncStreamClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &SyncStreamClient::onFinished);
    // Headers can arrive well before the first line. The flag is shared with onReadyRead, so
    // whichever runs first emits opened() and the other stays silent.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_openedSignalled && httpStatus() == 200) {
            m_openedSignalled = true;
            Q_EMIT opened();
        }
    });
}

void SyncStreamClient::close()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Cleared and disconnected before abort(), which emits finished() at once and would otherwise
    // reach onFinished() and report a failure. Deletion is deferred because close() may be running
    // inside one of this reply's own signals.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

int SyncStreamClient::httpStatus() const
{
    // Also 0 while the reply has no status line yet.
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void SyncStreamClient::onReadyRead()
{
    // An aborted reply is closed and keeps nothing to read.
    if (!m_reply || !m_reply->isOpen())
        return;
    if (httpStatus() != 200) {
        m_errorBody.append(m_reply->readAll());
        return;
    }
    if (!m_openedSignalled) {
        m_openedSignalled = true;
        Q_EMIT opened();
    }
    const QPointer<QNetworkReply> reply = m_reply;
    for (const QByteArray& line : m_lines.append(m_reply->readAll())) {
        Q_EMIT lineReceived(line);
        // A handler may have closed or reopened the stream.
        if (m_reply != reply)
            return;
    }
}

void SyncStreamClient::onFinished()
{
    if (!m_reply)
        return;
    // Bytes that came with the end are still unread; their lines must go out before failed().
    onReadyRead();
    if (!m_reply)
        return;
    // Status and error are read while m_reply is still set. It is cleared before the signal, so a
    // failed() handler finds the stream closed and can open a new one.
    const int status = httpStatus();
    const QString networkError = m_reply->error() == QNetworkReply::NoError ? QString() : m_reply->errorString();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    // A link that breaks after the 200 also lands here, with the network's error as its message. A
    // 503 without a readable body reports HTTP 503.
    if (status == 200)
        Q_EMIT failed(200, networkError.isEmpty() ? QStringLiteral("the sync stream ended") : networkError);
    else if (status == 0)
        Q_EMIT failed(0, networkError);
    else
        Q_EMIT failed(status, describeRefusal(m_errorBody, QStringLiteral("HTTP %1").arg(status)));
}

} // namespace korvane

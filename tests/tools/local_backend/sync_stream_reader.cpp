/*
 * Posts one sync request, cuts the response into JSON lines as it arrives and lets a test wait for
 * what it needs. The reply's signals feed onReadyRead, which fills m_lines; linesOf and ops then
 * pick from that list. The signals are delivered while an event loop runs, which the wait methods
 * take care of, so a test waits first and reads afterwards.
 */
#include "sync_stream_reader.h"

#include "support/local_backend_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace korvane::test {

SyncStreamReader::SyncStreamReader(LocalBackendProcess& backend, const QString& token, const QJsonObject& body,
                                   const QByteArray& scheme)
{
    QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/sync/stream")));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/x-ndjson");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", scheme + ' ' + token.toUtf8());
    m_reply = m_manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QObject::connect(m_reply, &QNetworkReply::readyRead, [this] { onReadyRead(); });
    QObject::connect(m_reply, &QNetworkReply::finished, [this] {
        // Drain before setting m_ended, so that a waiter who sees the end also sees the last
        // lines.
        onReadyRead();
        m_ended = true;
    });
}

SyncStreamReader::~SyncStreamReader()
{
    close();
}

void SyncStreamReader::close()
{
    if (m_reply) {
        // abort() emits finished at once; disconnecting first keeps that from running the
        // handlers, which hold a bare this.
        m_reply->disconnect();
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void SyncStreamReader::onReadyRead()
{
    if (!m_reply)
        return;
    m_buffer += m_reply->readAll();
    // A refused request keeps its whole body in m_buffer, where errorBody() finds it.
    if (status() != 200)
        return;
    qsizetype newline;
    // A chunk may stop mid-line: {"a":1}\n{"b" yields one line and leaves {"b" in the buffer for
    // the next call.
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        if (!line.trimmed().isEmpty())
            m_lines.append(QJsonDocument::fromJson(line).object());
    }
}

int SyncStreamReader::status() const
{
    // Gives 0 until the response headers are in.
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

bool SyncStreamReader::waitUntil(const std::function<bool(const QList<QJsonObject>&)>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition(m_lines)) {
        // The condition gets a last look, as the lines or the end may have come during the final
        // pass.
        if (deadline.hasExpired() || m_ended)
            return condition(m_lines);
        QEventLoop loop;
        // Wakes the loop every 20 ms or so to test the condition again, even when nothing arrives.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool SyncStreamReader::waitForCompletions(int count, int timeoutMs)
{
    // Counts from the start of the stream, not from the previous wait, so successive waits ask for
    // 1, 2, 3.
    return waitUntil([count](const QList<QJsonObject>& lines) {
        int completions = 0;
        for (const QJsonObject& line : lines)
            completions += line.contains(QStringLiteral("checkpoint_complete")) ? 1 : 0;
        return completions >= count;
    }, timeoutMs);
}

bool SyncStreamReader::waitForEnd(int timeoutMs)
{
    return waitUntil([this](const QList<QJsonObject>&) { return m_ended; }, timeoutMs);
}

QList<QJsonObject> SyncStreamReader::linesOf(const QString& key) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& line : m_lines) {
        if (line.contains(key))
            found.append(line.value(key).toObject());
    }
    return found;
}

QList<QJsonObject> SyncStreamReader::ops() const
{
    QList<QJsonObject> found;
    // The key appears twice, once for the line and once for its array: {"data":{"data":[op, op]}}.
    for (const QJsonObject& data : linesOf(QStringLiteral("data"))) {
        for (const QJsonValue& op : data.value(QStringLiteral("data")).toArray())
            found.append(op.toObject());
    }
    return found;
}

} // namespace korvane::test

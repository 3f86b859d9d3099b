#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkReply;

namespace korvane::test {

class LocalBackendProcess;

// Opens POST /sync/stream and collects its NDJSON lines as they arrive.
class SyncStreamReader
{
public:
    SyncStreamReader(LocalBackendProcess& backend, const QString& token, const QJsonObject& body,
                     const QByteArray& scheme = "Token");
    ~SyncStreamReader();

    // Runs the event loop until the condition holds on the lines so far (true) or time runs out.
    bool waitUntil(const std::function<bool(const QList<QJsonObject>&)>& condition, int timeoutMs = 5000);
    // Waits for the given number of checkpoint_complete lines in total.
    bool waitForCompletions(int count, int timeoutMs = 5000);
    bool waitForEnd(int timeoutMs = 5000);

    const QList<QJsonObject>& lines() const { return m_lines; }
    // Lines with this key, in order, as the value under the key.
    QList<QJsonObject> linesOf(const QString& key) const;
    // The ops of every data line, in order.
    QList<QJsonObject> ops() const;
    int status() const;
    QByteArray errorBody() const { return m_buffer; }
    bool ended() const { return m_ended; }
    void close();

private:
    void onReadyRead();

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    QList<QJsonObject> m_lines;
    bool m_ended = false;
};

} // namespace korvane::test

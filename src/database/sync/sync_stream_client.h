#pragma once

#include "database/sync/ndjson_line_buffer.h"
#include "database/sync/sync_credentials.h"

#include <QJsonObject>
#include <QObject>
#include <QNetworkAccessManager>
#include <QPointer>

#include <QNetworkReply>

namespace korvane {

// One open download stream: POST <endpoint>/sync/stream, answered with one JSON
// object per line for as long as the connection lasts.
class SyncStreamClient : public QObject
{
    Q_OBJECT

public:
    // No byte for this long (keepalives come every ~20 s) counts as a dead link.
    static constexpr int kIdleTimeoutMs = 60000;

    SyncStreamClient(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~SyncStreamClient() override;

    void open(const SyncCredentials& credentials, const QJsonObject& body);
    // Ends the stream without a failed() signal.
    void close();
    bool isOpen() const { return m_reply != nullptr; }

Q_SIGNALS:
    // The service accepted the request (HTTP 200), before the first line.
    void opened();
    void lineReceived(const QByteArray& line);
    // The stream ended: refused (status and the service's description), broken
    // (status 0) or closed by the service (status 200).
    void failed(int httpStatus, const QString& message);

private:
    void onReadyRead();
    void onFinished();
    int httpStatus() const;

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    NdjsonLineBuffer m_lines;
    QByteArray m_errorBody;
    bool m_openedSignalled = false;
};

} // namespace korvane

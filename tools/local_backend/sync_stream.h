#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace korvane {

// One open download stream: a chunked NDJSON response on a socket taken over from
// the HTTP server, one JSON object per line, written as it happens.
class SyncStream : public QObject
{
    Q_OBJECT
public:
    SyncStream(QTcpSocket* socket, QString userId, QString clientId, qint64 expiresAtSeconds, QObject* parent = nullptr);

    const QString& userId() const { return m_userId; }
    const QString& clientId() const { return m_clientId; }
    qint64 lastSentOp() const { return m_lastSentOp; }
    void setLastSentOp(qint64 opId) { m_lastSentOp = opId; }
    bool isOpen() const;

    void start(int keepaliveSeconds);
    // Test faults: the connection drops after this many more lines.
    void cutAfter(int lines) { m_linesBeforeCut = lines; }
    void writeLine(const QJsonObject& line);
    // A line already written as compact JSON text (no newline).
    void writeText(const QByteArray& line);
    void close();

Q_SIGNALS:
    void closed();

private:
    void sendKeepalive();
    void onExpiryNotice();
    void scheduleExpiryNotice();

    QPointer<QTcpSocket> m_socket;
    QString m_userId;
    QString m_clientId;
    qint64 m_expiresAtSeconds;
    qint64 m_lastSentOp = 0;
    QTimer m_keepalive;
    QTimer m_expiry;
    bool m_closed = false;
    int m_linesBeforeCut = -1;
};

} // namespace korvane

/*
 * Writes newline-delimited JSON to one HTTP socket as hand-framed chunks, until the token runs out
 * or the connection ends. JSON objects and ready-made text both go through writeText, which drops
 * lines once the stream is closed. start has to come before any line, because it sends the
 * response header. Two timers, one repeating and one re-armed around expiry, feed the same path,
 * and m_closed makes the ending, with its closed signal, happen once.
 */
#include "local_backend/sync_stream.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTcpSocket>

namespace korvane {

SyncStream::SyncStream(QTcpSocket* socket, QString userId, QString clientId, qint64 expiresAtSeconds, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_userId(std::move(userId))
    , m_clientId(std::move(clientId))
    , m_expiresAtSeconds(expiresAtSeconds)
{
    connect(socket, &QTcpSocket::disconnected, this, &SyncStream::close);
    connect(&m_keepalive, &QTimer::timeout, this, &SyncStream::sendKeepalive);
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &SyncStream::onExpiryNotice);
}

bool SyncStream::isOpen() const
{
    return !m_closed && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void SyncStream::start(int keepaliveSeconds)
{
    m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nCache-Control: no-cache\r\n"
                    "Transfer-Encoding: chunked\r\n\r\n");
    m_keepalive.start(keepaliveSeconds * 1000);
    scheduleExpiryNotice();
    sendKeepalive();
}

void SyncStream::writeLine(const QJsonObject& line)
{
    writeText(QJsonDocument(line).toJson(QJsonDocument::Compact));
}

void SyncStream::writeText(const QByteArray& line)
{
    if (!isOpen())
        return;
    if (m_linesBeforeCut == 0) {
        // Set before abort(), whose disconnected signal re-enters close() and would emit closed a
        // second time.
        m_closed = true;
        m_keepalive.stop();
        m_expiry.stop();
        m_socket->abort();
        Q_EMIT closed();
        return;
    }
    if (m_linesBeforeCut > 0)
        --m_linesBeforeCut;
    const QByteArray text = line + '\n';
    // The hex size counts the newline but not the CRLFs: {"a":1} is 7 bytes, so its chunk size is
    // 8.
    m_socket->write(QByteArray::number(text.size(), 16) + "\r\n" + text + "\r\n");
    m_socket->flush();
}

// Clients hear of the expiry 20 s ahead (to fetch a new token) and at the end.
void SyncStream::scheduleExpiryNotice()
{
    constexpr qint64 kNoticeSeconds = 20;
    const qint64 remaining = qMax<qint64>(0, m_expiresAtSeconds - QDateTime::currentSecsSinceEpoch());
    // With 100 s left this waits 80, then the remaining 20. The one-day cap keeps the milliseconds
    // within int.
    const qint64 wait = remaining > kNoticeSeconds ? remaining - kNoticeSeconds : remaining;
    m_expiry.start(int(qMin<qint64>(wait, 24 * 3600) * 1000));
}

void SyncStream::onExpiryNotice()
{
    sendKeepalive();
    if (!m_closed)
        scheduleExpiryNotice();
}

void SyncStream::sendKeepalive()
{
    const qint64 remaining = qMax<qint64>(0, m_expiresAtSeconds - QDateTime::currentSecsSinceEpoch());
    writeLine(QJsonObject{{"token_expires_in", remaining}});
    if (remaining == 0)
        close();
}

void SyncStream::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_keepalive.stop();
    m_expiry.stop();
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        // The zero-length chunk marks a complete body, unlike the abort in writeText.
        m_socket->write("0\r\n\r\n");
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
    Q_EMIT closed();
}

} // namespace korvane

#include "features/shell/application/single_instance_guard.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

namespace korvane {

namespace {

constexpr int kConnectTimeoutMs = 500;
// A link longer than this is not one of ours.
constexpr qint64 kMaxMessageBytes = 8192;

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::defaultServerName()
{
    const QByteArray user = qgetenv("USER") + qgetenv("USERNAME");
    return QStringLiteral("korvane-")
        + QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstanceGuard::claim(const QString& message)
{
    if (sendToRunning(message))
        return false;
    // Nobody answered: a socket file left by a crashed instance is stale.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    if (!m_server->listen(m_serverName)) {
        qWarning() << "single instance: cannot listen on" << m_serverName << m_server->errorString();
        // Run anyway; links just will not reach this window.
    }
    return true;
}

bool SingleInstanceGuard::sendToRunning(const QString& message) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // Start-up runs before the event loop, so a short wait here blocks nothing.
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(message.toUtf8() + '\n');
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kMaxMessageBytes).trimmed();
                Q_EMIT messageReceived(QString::fromUtf8(line));
            }
            if (socket->bytesAvailable() > kMaxMessageBytes)
                socket->abort();
        });
    }
}

} // namespace korvane

/*
 * Decides at start-up whether this process becomes the main window or passes its link to one
 * already running. claim() first acts as a client through sendToRunning(), and only when no server
 * answers does it clear the name and listen. From then on the event loop drives onNewConnection()
 * and readMessage(), which collect one framed message, answer with a single byte and emit it. Both
 * processes must compute the same name to meet. handOver() uses the client half alone.
 */
#include "features/shell/application/single_instance_guard.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace korvane {

namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kAnswerTimeoutMs = 2000;
constexpr char kAccepted = '1';
constexpr qint64 kHeaderBytes = sizeof(quint32);

uint systemUserId()
{
#ifdef Q_OS_UNIX
    return uint(::getuid());
#else
    return 0;
#endif
}

// On Unix a peer whose id cannot be read counts as another user.
bool isSameUser(const QLocalSocket& socket)
{
#ifdef Q_OS_UNIX
    const std::optional<uint> peer = localPeerUserId(socket);
    return peer && *peer == systemUserId();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// "abc" becomes the bytes 0 0 0 3 followed by the text, 7 in all. An empty payload still sends its
// four zero bytes, which is how a bare request to show the window travels.
QByteArray framed(const QByteArray& payload)
{
    QByteArray header(kHeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), header.data());
    return header + payload;
}

} // namespace

std::optional<uint> localPeerUserId(const QLocalSocket& socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return uint(credentials.uid);
#else
    Q_UNUSED(socket);
    return std::nullopt;
#endif
}

SingleInstanceGuard::SingleInstanceGuard(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::serverNameFor(const QString& runtimeDirectory, uint userId, const QString& dataDirectory)
{
    // The newline keeps the id and the path apart, and cleanPath() makes "/d/app/" and "/d/app"
    // one key. The first 16 of the 64 hex digits keep the name short: 24 characters with the
    // prefix.
    const QByteArray key = QByteArray::number(userId) + '\n' + QDir::cleanPath(dataDirectory).toUtf8();
    const QString name = QStringLiteral("korvane-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return runtimeDirectory.isEmpty() ? name : QDir(runtimeDirectory).filePath(name);
}

QString SingleInstanceGuard::defaultServerName()
{
    // Qt makes the runtime directory (mode 0700) when the session did not, and
    // answers nothing for one that belongs to someone else: then the socket goes
    // to a private directory of the app's own, never to the shared temp directory.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/instance");
    return serverNameFor(socketDirectory(runtime, fallback), systemUserId(), data);
}

bool SingleInstanceGuard::isPrivateDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
#ifdef Q_OS_UNIX
    if (info.ownerId() != systemUserId())
        return false;
#endif
    // Mode 0700 passes; 0750 fails, as the group can read and enter.
    const QFile::Permissions shared = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    return (info.permissions() & shared) == QFile::Permissions();
}

QString SingleInstanceGuard::socketDirectory(const QString& runtimeDirectory, const QString& fallbackDirectory)
{
    if (isPrivateDirectory(runtimeDirectory))
        return runtimeDirectory;
    if (fallbackDirectory.isEmpty() || !QDir().mkpath(fallbackDirectory))
        return {};
    // Ours only: a directory someone else made there is not used at all.
    const QFileInfo info(fallbackDirectory);
#ifdef Q_OS_UNIX
    if (info.ownerId() != systemUserId())
        return {};
#endif
    // A new directory gets its mode from the umask and an existing one may be wider, so the mode
    // is set here and then read back by isPrivateDirectory(), since setting it can fail.
    QFile::setPermissions(fallbackDirectory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                                 | QFile::WriteUser | QFile::ExeUser);
    return isPrivateDirectory(fallbackDirectory) ? fallbackDirectory : QString();
}

// Claimed does not promise a listening socket: with a stranger on the name, or when listen()
// fails, the process runs but gets no messages.
SingleInstanceGuard::Claim SingleInstanceGuard::claim(const QString& message)
{
    switch (sendToRunning(message)) {
    case Answer::Taken: return Claim::HandedOver;
    case Answer::NotTaken: return Claim::Refused;
    case Answer::Stranger:
        // Another user's socket under our name tells nothing about our own window:
        // run without handing links over rather than quit.
        qWarning() << "single instance: the socket" << m_serverName << "belongs to another user; running without it";
        return Claim::Claimed;
    case Answer::NoneRunning: break;
    }
    // Nobody answered: a socket file left by a crashed instance is stale.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    // Applied when listen() creates the socket, so it has to be set before that.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    if (!m_server->listen(m_serverName)) {
        qWarning() << "single instance: cannot listen on" << m_serverName << m_server->errorString();
        // Run anyway; links just will not reach this window.
    }
    return Claim::Claimed;
}

bool SingleInstanceGuard::handOver(const QString& message) const
{
    return sendToRunning(message) == Answer::Taken;
}

SingleInstanceGuard::Answer SingleInstanceGuard::sendToRunning(const QString& message) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // Start-up runs before the event loop, so a short wait here blocks nothing.
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Answer::NoneRunning;
    if (!isSameUser(socket)) {
        qWarning() << "single instance: the socket" << m_serverName << "belongs to another user; the link is not sent";
        return Answer::Stranger;
    }
    const QByteArray payload = message.toUtf8();
    // Checked before anything is written, with the limit the receiver applies: 65536 bytes still
    // pass, 65537 do not.
    if (payload.size() > kMaxMessageBytes) {
        qWarning() << "single instance: the link is too long to hand over:" << payload.size() << "bytes";
        return Answer::NotTaken;
    }
    socket.write(framed(payload));
    socket.waitForBytesWritten(kConnectTimeoutMs);
    // The running window answers once it has taken the link.
    bool accepted = false;
    // Each round waits up to 2 seconds for a byte. Any byte but the accepting one is skipped; a
    // timeout or a closed connection, as when the receiver aborts, ends the loop unaccepted.
    while (!accepted && socket.waitForReadyRead(kAnswerTimeoutMs))
        accepted = socket.read(1) == QByteArray(1, kAccepted);
    socket.disconnectFromServer();
    return accepted ? Answer::Taken : Answer::NotTaken;
}

void SingleInstanceGuard::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            qWarning() << "single instance: a connection from another user was refused";
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // Data may have arrived before readyRead was connected, and that signal would not come
        // again for it.
        readMessage(socket);
    }
}

// Runs again as more bytes arrive and keeps no state of its own between calls: until the whole
// frame is in, the header is only peeked at and everything stays in the socket's buffer.
void SingleInstanceGuard::readMessage(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    QByteArray header(kHeaderBytes, '\0');
    socket->peek(header.data(), kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData());
    if (length > quint32(kMaxMessageBytes)) {
        // Not one of ours: the whole message goes, never a part of it.
        qWarning() << "single instance: dropped a message of" << length << "bytes";
        socket->abort();
        return;
    }
    // A 10-byte payload needs 14 bytes here; with 9 the call returns and waits for more.
    if (socket->bytesAvailable() < kHeaderBytes + qint64(length))
        return;
    socket->skip(kHeaderBytes);
    const QByteArray payload = socket->read(length);
    // The answer is flushed before the signal goes out, so slow receivers of the message do not
    // use up the sender's wait.
    socket->write(QByteArray(1, kAccepted));
    socket->flush();
    // One message per connection; anything after it is ignored.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    Q_EMIT messageReceived(QString::fromUtf8(payload));
}

} // namespace korvane

#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace korvane {

// One main window per user and data directory: the first process listens on a
// local socket in the user's private runtime directory that only this user can
// open; a later one hands its link (or an empty one to just show the window) to it
// and exits. Each link travels as one length-prefixed message, so a long or crafted
// link can never arrive as two; a message over the limit is dropped whole. Both
// ends check that the other runs as the same user.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        // This process is now the running instance.
        Claimed,
        // The running instance took the link; this process should end.
        HandedOver,
        // Another instance holds the socket but did not take the link; this process
        // should end and say so.
        Refused,
    };

    // A link longer than this is not one of ours.
    static constexpr qint32 kMaxMessageBytes = 64 * 1024;

    explicit SingleInstanceGuard(QString serverName, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The socket for this user and data directory: "korvane-<hash>" in the user's
    // runtime directory ($XDG_RUNTIME_DIR, or a private one Qt makes with mode 0700).
    static QString defaultServerName();
    static QString serverNameFor(const QString& runtimeDirectory, uint userId, const QString& dataDirectory);

    Claim claim(const QString& message);
    // Hands `message` to the running instance without ever claiming the socket (the
    // quick-add overlay); false when none runs or it did not take it.
    bool handOver(const QString& message) const;

Q_SIGNALS:
    // A later start's link; empty when it only asked to show the window.
    void messageReceived(const QString& message);

private:
    Claim sendToRunning(const QString& message) const;
    void onNewConnection();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

// The user id of the process at the other end of a connected local socket; none
// where the system cannot tell.
std::optional<uint> localPeerUserId(const QLocalSocket& socket);

} // namespace korvane

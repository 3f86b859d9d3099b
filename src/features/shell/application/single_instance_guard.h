#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace korvane {

// One main window per user and data directory: the first process listens on a
// local socket in a directory only this user can open (the runtime directory, or
// the app's own private one where that cannot be used); a later one hands its link
// (or an empty one to just show the window) to it and exits. A socket of another
// user under that name is never trusted, and never stops the app from starting. Each link travels as one length-prefixed message, so a long or crafted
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
        // Another instance of this user holds the socket but did not take the link;
        // this process should end and say so.
        Refused,
    };

    // A link longer than this is not one of ours.
    static constexpr qint32 kMaxMessageBytes = 64 * 1024;

    explicit SingleInstanceGuard(QString serverName, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The socket for this user and data directory: "korvane-<hash>" in the user's
    // runtime directory ($XDG_RUNTIME_DIR, or a private one Qt makes with mode 0700),
    // else in a 0700 directory under the app's data directory.
    static QString defaultServerName();
    static QString serverNameFor(const QString& runtimeDirectory, uint userId, const QString& dataDirectory);
    // The runtime directory when it is this user's and closed to others; else
    // `fallbackDirectory`, made and closed (0700) when it is this user's; else empty.
    static QString socketDirectory(const QString& runtimeDirectory, const QString& fallbackDirectory);
    static bool isPrivateDirectory(const QString& path);

    Claim claim(const QString& message);
    // Hands `message` to the running instance without ever claiming the socket (the
    // quick-add overlay); false when none runs or it did not take it.
    bool handOver(const QString& message) const;

Q_SIGNALS:
    // A later start's link; empty when it only asked to show the window.
    void messageReceived(const QString& message);

private:
    enum class Answer
    {
        NoneRunning,
        Taken,
        NotTaken,
        // The socket is another user's.
        Stranger,
    };

    Answer sendToRunning(const QString& message) const;
    void onNewConnection();
    void readMessage(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

// The user id of the process at the other end of a connected local socket; none
// where the system cannot tell.
std::optional<uint> localPeerUserId(const QLocalSocket& socket);

} // namespace korvane

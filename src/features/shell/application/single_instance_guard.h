#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace korvane {

// One main window per user session: the first process listens on a local socket
// that only this user can open; a later one hands its link (or an empty line to
// just show the window) to it and exits.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstanceGuard(QString serverName, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The server name for this user and application.
    static QString defaultServerName();

    // True when this process is now the running instance. Otherwise `message` was
    // delivered to the running one (or could not be) and this process should end.
    bool claim(const QString& message);

Q_SIGNALS:
    // A later start's link; empty when it only asked to show the window.
    void messageReceived(const QString& message);

private:
    bool sendToRunning(const QString& message) const;
    void onNewConnection();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace korvane

#pragma once

#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvane::test {

// The loopback backend started for one test: its own data file, a free port on
// 127.0.0.1, stopped when the object goes. Extra arguments go to the executable
// (e.g. "--token-lifetime", "120").
class LocalBackendProcess
{
public:
    // Without `devMailbox` the backend runs as it would outside development: no codes
    // on the console and no mailbox to read.
    explicit LocalBackendProcess(const QStringList& extraArguments = {}, bool devMailbox = true);
    ~LocalBackendProcess();

    bool isRunning() const { return m_port != 0; }
    // Ends the backend now, as if the server went away (the port stays taken by nobody).
    void stop();
    quint16 port() const { return m_port; }
    QString baseUrl() const;
    static QString publicKey();
    QString dataFile() const { return m_dir.filePath(QStringLiteral("backend.sqlite")); }
    // Everything the backend printed so far (mailbox lines included).
    QString output();

    // The newest code of that type ("signup" or "recovery") in the address's dev
    // mailbox, or empty.
    QString latestCode(const QString& email, const QString& type = QStringLiteral("signup"));
    // GET of a path on the backend, answered as JSON (blocking; for test set-up).
    // Carries the dev mailbox's key.
    QJsonDocument getJson(const QString& pathAndQuery);
    // The dev mailbox's key, from the owner-only file beside the data file.
    QByteArray mailboxKey() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
};

} // namespace korvane::test

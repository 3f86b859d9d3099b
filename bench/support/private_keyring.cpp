/*
 * Starts a session bus, then a keyring daemon on it, and waits until the secret service has an
 * owner there. The bus address doubles as the running flag: it is set once the bus prints it and
 * cleared if the keyring fails. Each wait blocks the calling thread.
 */
#include "support/private_keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace korvane::bench {

namespace {

constexpr int kStartTimeoutMs = 10'000;
const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

// Asks the process to end and kills it after three seconds, so the destructor cannot hang on a
// daemon that ignores the request.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

PrivateKeyring::PrivateKeyring(const QProcessEnvironment& environment)
{
    // After a keyring failure the bus process itself stays up until the destructor.
    if (startBus(environment) && !startKeyring(environment))
        m_address.clear();
}

PrivateKeyring::~PrivateKeyring()
{
    // The keyring is a client of the bus, so it stops first.
    stop(m_keyring);
    stop(m_bus);
}

bool PrivateKeyring::startBus(const QProcessEnvironment& environment)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    m_bus.setProcessEnvironment(environment);
    m_bus.setStandardErrorFile(QProcess::nullDevice());
    // Without forking, the daemon stays the process that m_bus owns and stop() can reach. The
    // address comes on standard output, so only standard error is discarded.
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(kStartTimeoutMs) || !m_bus.waitForReadyRead(kStartTimeoutMs)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    return !m_address.isEmpty();
}

bool PrivateKeyring::startKeyring(QProcessEnvironment environment)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("gnome-keyring-daemon is not installed");
        return false;
    }
    // The environment is a copy, so the caller's keeps its own bus address.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_keyring.setProcessEnvironment(environment);
    m_keyring.setStandardOutputFile(QProcess::nullDevice());
    m_keyring.setStandardErrorFile(QProcess::nullDevice());
    // The login keyring is made and unlocked with the password read from standard input.
    m_keyring.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start");
        return false;
    }
    m_keyring.write("bench-keyring-password");
    m_keyring.waitForBytesWritten(kStartTimeoutMs);
    // End of input marks the end of the password.
    m_keyring.closeWriteChannel();
    if (!waitForSecretService()) {
        m_error = QStringLiteral("gnome-keyring-daemon did not offer the secret service");
        return false;
    }
    return true;
}

// A started process may not have claimed its name yet, hence the polling every 20 ms.
bool PrivateKeyring::waitForSecretService() const
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("korvane-bench-keyring-check"));
    QElapsedTimer clock;
    clock.start();
    bool registered = false;
    while (!registered && clock.elapsed() < kStartTimeoutMs) {
        // interface() is null without a connection, so isConnected() is asked first.
        registered = bus.isConnected() && bus.interface()->isServiceRegistered(kSecretService);
        if (!registered)
            QThread::msleep(20);
    }
    // Qt keeps connections by name; left in place, this one would be handed to a later check on
    // another bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("korvane-bench-keyring-check"));
    return registered;
}

} // namespace korvane::bench

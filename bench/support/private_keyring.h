#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace korvane::bench {

// A desktop credential store of the benchmark's own: a D-Bus session bus and an
// unlocked GNOME keyring on it, kept under `home`, so the app reads its stored
// session as it does on a desktop. isRunning() is false (with error() saying why)
// where dbus-daemon or gnome-keyring-daemon is missing or does not come up.
class PrivateKeyring
{
public:
    // `environment` holds HOME and the XDG folders the keyring is kept in.
    explicit PrivateKeyring(const QProcessEnvironment& environment);
    ~PrivateKeyring();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& error() const { return m_error; }
    // The bus address for DBUS_SESSION_BUS_ADDRESS.
    const QString& address() const { return m_address; }

private:
    bool startBus(const QProcessEnvironment& environment);
    bool startKeyring(QProcessEnvironment environment);
    bool waitForSecretService() const;

    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_error;
};

} // namespace korvane::bench

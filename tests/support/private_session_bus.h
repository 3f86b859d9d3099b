#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace korvane::test {

// A D-Bus session bus of the test's own (dbus-daemon with no services installed), so
// a test decides what answers on it. isRunning() is false where dbus-daemon is missing.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under `name` (each name is one connection).
    QDBusConnection connect(const QString& name) const;
    // Lets the bus start `command` when something calls `serviceName` while nobody owns it.
    bool addActivatableService(const QString& serviceName, const QString& command) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

} // namespace korvane::test

/*
 * Runs a dbus-daemon of its own from a temporary directory that holds its configuration, its
 * socket and its service files. The constructor goes step by step and returns at the first
 * failure, leaving the address empty. The address is the last thing set, so a non-empty one means
 * the daemon has reported that it is listening. Connections and service activation both use that
 * address.
 */
#include "support/private_session_bus.h"

#include <QDBusMessage>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace korvane::test {

PrivateSessionBus::PrivateSessionBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !m_dir.isValid())
        return;
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The same directory serves for the socket and the service files, so addActivatableService()
    // only has to write a file there. The policy lets any client own any name and send to any
    // other.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <servicedir>%1</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_dir.path())
                   .toUtf8());
    file.close();
    // Without forking, the daemon stays the child that m_daemon can terminate. It prints its
    // address on standard output, where the code below reads it.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // Waits for a whole line, so the address is not read half-written, and keeps processing events
    // meanwhile.
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 10000))
        return;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The daemon is stopped here, before the members are destroyed and the temporary directory
    // goes with them.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
}

bool PrivateSessionBus::addActivatableService(const QString& serviceName, const QString& command) const
{
    QFile file(m_dir.filePath(serviceName + QStringLiteral(".service")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(serviceName, command).toUtf8());
    // Closing writes out the buffered text, so the bus finds the complete file when it reloads.
    file.close();
    // The bus reads its service directory again when asked to.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("korvane-test-reload"));
    const QDBusMessage reload = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    // The name is released so that a later call opens a fresh connection under it.
    QDBusConnection::disconnectFromBus(QStringLiteral("korvane-test-reload"));
    // An error, such as no bus to connect to, comes back as another message type and gives false.
    return reload.type() == QDBusMessage::ReplyMessage;
}

QDBusConnection PrivateSessionBus::connect(const QString& name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace korvane::test

#include "support/xvfb_server.h"

#include <QStandardPaths>
#include <QTest>

namespace korvane::test {

XvfbServer::~XvfbServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished(3000);
    }
}

QString XvfbServer::start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return QStringLiteral("Xvfb is not installed");
    // The server picks a free display itself and names it on stdout: choosing one
    // here races with other tests starting servers at the same moment.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000))
        return QStringLiteral("Xvfb did not start");
    if (!QTest::qWaitFor([&] { return m_server.canReadLine(); }, 20000))
        return QStringLiteral("Xvfb did not name its display");
    bool ok = false;
    const int display = m_server.readLine().trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("Xvfb named no display");
    m_display = QStringLiteral(":%1").arg(display);
    return {};
}

} // namespace korvane::test

#include "support/private_session_bus.h"
#include "support/xvfb_server.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#ifdef KORVANE_HAVE_XCB
#include "support/x_panel_tray.h"
#endif

namespace korvane {
namespace {

#ifdef KORVANE_HAVE_XCB
// The tray as the app puts it up on a real X display (a private Xvfb), with and
// without a tray on that display. The app runs in a process of its own on that
// display, with a session bus that offers no status-notifier tray either.
class QtDesktopHostOnXTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString problem = xvfb.start(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
    }

    void putUpATray() { ASSERT_TRUE(tray.putUp(xvfb.display())); }

    // What the app reports: "tray" and "close-quits", each 0 or 1.
    QHash<QString, int> runApp()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           bus.isRunning() ? bus.address() : QStringLiteral("unix:path=/nonexistent/bus"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(KORVANE_DESKTOP_HOST_PROBE), {});
        EXPECT_TRUE(app.waitForFinished(30000));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        QHash<QString, int> reported;
        for (const QByteArray& line : app.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.size() == 2)
                reported.insert(QString::fromLatin1(words[0]), words[1].toInt());
        }
        return reported;
    }

    test::XvfbServer xvfb;
    test::PrivateSessionBus bus;
    test::XPanelTray tray;
};

TEST_F(QtDesktopHostOnXTest, WithoutATrayClosingTheWindowEndsTheApp)
{
    const QHash<QString, int> reported = runApp();
    EXPECT_EQ(reported.value(QStringLiteral("tray"), -1), 0);
    EXPECT_EQ(reported.value(QStringLiteral("close-quits"), -1), 1);
}

TEST_F(QtDesktopHostOnXTest, WithATrayTheIconIsPutUpAndClosingTheWindowHidesIt)
{
    putUpATray();
    const QHash<QString, int> reported = runApp();
    EXPECT_EQ(reported.value(QStringLiteral("tray"), -1), 1);
    EXPECT_EQ(reported.value(QStringLiteral("close-quits"), -1), 0);
}
#endif

} // namespace
} // namespace korvane

#include "support/private_session_bus.h"
#include "support/xvfb_server.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#ifdef KORVANE_HAVE_XCB
#include <xcb/xcb.h>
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

    void TearDown() override
    {
        if (tray)
            xcb_disconnect(tray);
    }

    // A panel's tray: a client owning the display's system-tray selection.
    void putUpATray()
    {
        tray = xcb_connect(xvfb.display().toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(tray), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(tray)).data;
        const xcb_window_t owner = xcb_generate_id(tray);
        xcb_create_window(tray, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(tray, xcb_intern_atom(tray, 0, name.size(), name.constData()), nullptr);
        ASSERT_NE(atom, nullptr);
        xcb_set_selection_owner(tray, owner, atom->atom, XCB_CURRENT_TIME);
        free(atom);
        xcb_flush(tray);
    }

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
    xcb_connection_t* tray = nullptr;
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

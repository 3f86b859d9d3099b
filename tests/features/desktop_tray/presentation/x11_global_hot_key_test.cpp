#include "features/desktop_tray/presentation/x11_global_hot_key.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#ifdef KORVANE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace korvane {
namespace {

#ifdef KORVANE_HAVE_XCB
// A private X server for the test; skipped where the machine has no Xvfb.
class XvfbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // The server picks a free display itself and names it on stdout: choosing one
        // here races with other tests starting servers at the same moment.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        ASSERT_TRUE(m_server.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.canReadLine(); }, 20000));
        bool ok = false;
        const int display = m_server.readLine().trimmed().toInt(&ok);
        ASSERT_TRUE(ok);
        m_name = QStringLiteral(":%1").arg(display);
    }

    void TearDown() override
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(3000);
        }
    }

    xcb_connection_t* connect()
    {
        xcb_connection_t* connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        return xcb_connection_has_error(connection) ? nullptr : connection;
    }

    static std::uint32_t rootOf(xcb_connection_t* connection)
    {
        return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    QString m_name;
    QProcess m_server;
};

TEST_F(XvfbTest, GrabsCtrlAltSpaceOnTheRootWindowAndReportsAnotherClientsGrab)
{
    xcb_connection_t* first = connect();
    xcb_connection_t* second = connect();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::uint8_t keycode = 0;
    EXPECT_EQ(X11GlobalHotKey::grabOn(first, rootOf(first), keycode), std::nullopt);
    EXPECT_NE(keycode, 0);

    std::uint8_t otherKeycode = 0;
    EXPECT_EQ(X11GlobalHotKey::grabOn(second, rootOf(second), otherKeycode),
              QStringLiteral("Сочетание Ctrl+Alt+Space уже занято другой программой."));

    // Released by the first, the combination can be had again.
    X11GlobalHotKey::ungrabOn(first, rootOf(first), keycode);
    EXPECT_EQ(X11GlobalHotKey::grabOn(second, rootOf(second), otherKeycode), std::nullopt);
    xcb_disconnect(first);
    xcb_disconnect(second);
}
#endif

TEST(X11GlobalHotKeyTest, WithoutAnX11DisplayTheKeyIsReportedUnavailable)
{
    // The tests run on the offscreen platform, as a Wayland session would: no X connection.
    X11GlobalHotKey hotKey;
    QString error;
    EXPECT_FALSE(hotKey.grab(error));
    EXPECT_EQ(error, QStringLiteral("Глобальные сочетания клавиш недоступны на этом рабочем столе."));
    EXPECT_FALSE(hotKey.isGrabbed());
}

} // namespace
} // namespace korvane

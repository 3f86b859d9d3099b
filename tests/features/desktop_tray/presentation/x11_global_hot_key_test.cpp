#include "features/desktop_tray/presentation/x11_global_hot_key.h"
#include "support/xvfb_server.h"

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
        if (const QString problem = m_xvfb.start(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        m_name = m_xvfb.display();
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

    test::XvfbServer m_xvfb;
    QString m_name;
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

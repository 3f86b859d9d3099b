#pragma once

// For test programs that link xcb (KORVANE_HAVE_XCB): a panel's tray on an X display.

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>

namespace korvane::test {

// A client owning the display's system-tray selection, as a panel's tray does. It
// embeds nothing: an icon asks to dock and waits.
class XPanelTray
{
public:
    XPanelTray() = default;
    XPanelTray(const XPanelTray&) = delete;
    XPanelTray& operator=(const XPanelTray&) = delete;
    ~XPanelTray()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // False when the display cannot be reached.
    bool putUp(const QString& display)
    {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t owner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr);
        if (!atom)
            return false;
        xcb_set_selection_owner(m_connection, owner, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(m_connection);
        return true;
    }

private:
    xcb_connection_t* m_connection = nullptr;
};

} // namespace korvane::test

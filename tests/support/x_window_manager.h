#pragma once

// For test programs that link xcb (KORVANE_HAVE_XCB): a real window manager on an X display.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace korvane::test {

// Openbox managing a display, as on a person's desktop: it frames, places and
// focuses the app's windows.
class XWindowManager
{
public:
    XWindowManager() = default;
    XWindowManager(const XWindowManager&) = delete;
    XWindowManager& operator=(const XWindowManager&) = delete;
    ~XWindowManager()
    {
        if (m_manager.state() != QProcess::NotRunning) {
            m_manager.terminate();
            m_manager.waitForFinished(3000);
        }
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Empty when the window manager is installed; else a note saying it is not.
    static QString missing()
    {
        return program().isEmpty() ? QStringLiteral("openbox (the window manager) is not installed; scripts/setup.sh "
                                                    "installs it")
                                   : QString();
    }

    // Empty once the manager has taken over the display's screen; else why not.
    QString start(const QString& display)
    {
        if (const QString problem = missing(); !problem.isEmpty())
            return problem;
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return QStringLiteral("no X server answers on ") + display;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_atom_t selection = atom("WM_S0");
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        if (selection == XCB_ATOM_NONE || check == XCB_ATOM_NONE)
            return QStringLiteral("the X server interned no atoms");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        m_manager.setProcessEnvironment(environment);
        m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_manager.start(program(), {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(5000))
            return QStringLiteral("openbox did not start");
        // It owns the screen's manager selection, then marks the root with its check
        // window once it redirects the root's children: from then on it manages them.
        if (!QTest::qWaitFor([&] { return ownsSelection(selection) && marksRoot(check); }, 20000))
            return QStringLiteral("openbox did not take over the screen");
        return {};
    }

private:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("openbox")); }

    xcb_atom_t atom(const QByteArray& name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    bool ownsSelection(xcb_atom_t selection)
    {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

    bool marksRoot(xcb_atom_t check)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool marked = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        return marked;
    }

    QProcess m_manager;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace korvane::test

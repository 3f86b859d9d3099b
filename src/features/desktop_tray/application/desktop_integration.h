#pragma once

#include "features/desktop_tray/application/desktop_host.h"

#include <QTimer>

#include <chrono>
#include <functional>

namespace korvane {

// The main window's life on the desktop: it hides to the tray instead of closing,
// the tray brings it back or opens quick add, Ctrl+Alt+Space opens quick add from
// anywhere, and only the tray's "Выход" (or an update) ends the process.
class DesktopIntegration
{
public:
    struct Actions
    {
        std::function<void()> quickAdd; // show the window and open quick add
        std::function<void()> quit;     // end the process
    };

    DesktopIntegration(DesktopHost& host, Actions actions);
    ~DesktopIntegration();

    static QList<TrayMenuEntry> trayMenu();
    // How often a desktop without a tray is asked again whether it has one now.
    static constexpr std::chrono::milliseconds kTrayWatchInterval{2000};

    // Idempotent. The tray needs a desktop that has one: where none is there yet (a
    // panel that starts after the app), it is put up once one appears. A hot key
    // that cannot be registered is logged and reported to QuickAddHotKeyStatus, the
    // rest stays.
    void attach();
    void detach();
    bool isAttached() const { return m_attached; }

    // The window's close button. True when the window may really close: with no
    // tray at the moment of the close the app would be unreachable once hidden, so
    // the window closes and the app quits.
    bool handleCloseRequest();
    void showAndFocusWindow();
    // The installer has started: leave without hiding to the tray.
    void quitForUpdate();

private:
    void onTrayMenu(const QString& key);
    void quit();
    void putUpTray();
    void onTrayWatch();

    DesktopHost& m_host;
    Actions m_actions;
    bool m_attached = false;
    bool m_quitting = false;
    QTimer m_trayWatch;
};

} // namespace korvane

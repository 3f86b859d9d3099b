/*
 * Connects the window, tray icon and global hot key of a DesktopHost to the app's actions. attach
 * installs the callbacks, puts up the tray or starts polling for one, and registers the hot key;
 * detach undoes this. Closing the window hides it while a tray exists and otherwise ends the app.
 * The quitting flag ties these paths together: once set, closes go through and no new tray icon
 * goes up.
 */
#include "features/desktop_tray/application/desktop_integration.h"

#include "features/desktop_tray/application/quick_add_hot_key_status.h"
#include "shared/util/best_effort.h"

#include <QDebug>

namespace korvane {

DesktopIntegration::DesktopIntegration(DesktopHost& host, Actions actions)
    : m_host(host)
    , m_actions(std::move(actions))
{
    m_trayWatch.setInterval(kTrayWatchInterval);
    QObject::connect(&m_trayWatch, &QTimer::timeout, [this] { onTrayWatch(); });
}

// The host is held by reference and its callbacks capture this object, so they must be cleared
// here. The host therefore has to outlive the integration.
DesktopIntegration::~DesktopIntegration()
{
    detach();
}

// The keys must match those handled in onTrayMenu; the entry with an empty key is the separator.
QList<TrayMenuEntry> DesktopIntegration::trayMenu()
{
    return {{QStringLiteral("open"), QStringLiteral("Открыть Korvane")},
            {QStringLiteral("quick_add"), QStringLiteral("Быстрая задача  ·  Ctrl+Alt+Space")},
            {QString(), QString()},
            {QStringLiteral("exit"), QStringLiteral("Выход")}};
}

void DesktopIntegration::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    m_host.closeRequested = [this] { return handleCloseRequest(); };
    m_host.trayActivated = [this] { showAndFocusWindow(); };
    m_host.trayMenuChosen = [this](const QString& key) { onTrayMenu(key); };
    m_host.hotKeyPressed = [this] {
        if (m_actions.quickAdd)
            m_actions.quickAdd();
    };
    if (m_host.isTrayAvailable())
        putUpTray();
    else
        m_trayWatch.start();
    // An earlier registration of ours (a crashed run) must not block this one.
    tryBestEffortSync([&] { m_host.unregisterHotKeys(); });
    QString error;
    if (m_host.registerQuickAddHotKey(error)) {
        QuickAddHotKeyStatus::instance().setProblem({});
    } else {
        // A missing hot key is not fatal: the rest stays attached, and the reason is kept in the
        // shared status.
        qWarning().noquote() << "desktop: the quick-add hot key is not available:" << error;
        QuickAddHotKeyStatus::instance().setProblem(error);
    }
}

void DesktopIntegration::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    m_trayWatch.stop();
    // Callbacks go first, so no host event can reach this object during the teardown calls below.
    m_host.closeRequested = nullptr;
    m_host.trayActivated = nullptr;
    m_host.trayMenuChosen = nullptr;
    m_host.hotKeyPressed = nullptr;
    tryBestEffortSync([&] { m_host.unregisterHotKeys(); });
    tryBestEffortSync([&] { m_host.destroyTray(); });
}

void DesktopIntegration::putUpTray()
{
    tryBestEffortSync([&] { m_host.showTray(QStringLiteral("Korvane"), trayMenu()); });
}

void DesktopIntegration::onTrayWatch()
{
    // The timer may still be running after a close without a tray, so the quitting check keeps an
    // icon from appearing during shutdown.
    if (!m_attached || m_quitting || !m_host.isTrayAvailable())
        return;
    m_trayWatch.stop();
    qDebug() << "desktop: a tray has appeared; the icon goes up";
    putUpTray();
}

// Returns true to let the window close and false to keep the app running hidden.
bool DesktopIntegration::handleCloseRequest()
{
    if (m_quitting || !m_attached)
        return true;
    // Asked at every close: the tray may have gone since start (a panel restart).
    if (m_host.hasTray()) {
        tryBestEffortSync([&] { m_host.hideWindow(); });
        return false;
    }
    // Hidden without a tray, nobody could reach the app again: closing ends it.
    m_quitting = true;
    tryBestEffortSync([&] { m_host.destroyTray(); });
    if (m_actions.quit)
        m_actions.quit();
    return true;
}

void DesktopIntegration::showAndFocusWindow()
{
    tryBestEffortSync([&] {
        if (!m_host.isWindowVisible())
            m_host.showWindow();
    });
    // Each step has its own best-effort wrapper, so a failure to show the window doesn't skip
    // restoring or focusing it.
    tryBestEffortSync([&] { m_host.restoreWindow(); });
    tryBestEffortSync([&] { m_host.focusWindow(); });
}

void DesktopIntegration::quitForUpdate()
{
    quit();
}

void DesktopIntegration::onTrayMenu(const QString& key)
{
    if (key == QStringLiteral("open"))
        showAndFocusWindow();
    else if (key == QStringLiteral("quick_add") && m_actions.quickAdd)
        m_actions.quickAdd();
    else if (key == QStringLiteral("exit"))
        quit();
}

void DesktopIntegration::quit()
{
    // Must be set before closeWindow: a close request raised by that call would otherwise find the
    // app not quitting and could hide the window instead of closing it.
    m_quitting = true;
    tryBestEffortSync([&] { m_host.destroyTray(); });
    tryBestEffortSync([&] { m_host.closeWindow(); });
    if (m_actions.quit)
        m_actions.quit();
}

} // namespace korvane

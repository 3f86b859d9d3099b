#include "features/desktop_tray/presentation/qt_desktop_host.h"

#include "features/desktop_tray/presentation/x11_global_hot_key.h"
#include "shared/util/window_focus_observer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QWidget>

namespace korvane {

QtDesktopHost::QtDesktopHost(std::function<QWidget*()> window, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
    , m_hotKey(new X11GlobalHotKey(this))
{
    connect(m_hotKey, &X11GlobalHotKey::activated, this, [this] {
        if (hotKeyPressed)
            hotKeyPressed();
    });
    qApp->installEventFilter(this);
    // Whether the main window has the keyboard focus, for code that waits for it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        QWidget* window = m_window();
        WindowFocusObserver::instance().setFocused(focused && window && focused == window->windowHandle());
    });
}

QtDesktopHost::~QtDesktopHost()
{
    qApp->removeEventFilter(this);
}

bool QtDesktopHost::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_window() && closeRequested && !closeRequested()) {
        event->ignore();
        return true;
    }
    return false;
}

bool QtDesktopHost::isWindowVisible() const
{
    QWidget* window = m_window();
    return window && window->isVisible();
}

void QtDesktopHost::showWindow()
{
    if (QWidget* window = m_window())
        window->show();
}

void QtDesktopHost::restoreWindow()
{
    if (QWidget* window = m_window())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

void QtDesktopHost::focusWindow()
{
    if (QWidget* window = m_window()) {
        window->raise();
        window->activateWindow();
        // Shown again within Qt's grace period for a focus change, the window keeps
        // the X focus in Qt's eyes while hiding it dropped the widgets' active state;
        // no new focus event would come to mend that, so the keys would reach no
        // widget. Make the two agree.
        if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }
}

void QtDesktopHost::hideWindow()
{
    if (QWidget* window = m_window())
        window->hide();
}

void QtDesktopHost::minimizeWindow()
{
    if (QWidget* window = m_window())
        window->showMinimized();
}

void QtDesktopHost::closeWindow()
{
    if (QWidget* window = m_window())
        window->close();
}

bool QtDesktopHost::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtDesktopHost::showTray(const QString& tooltip, const QList<TrayMenuEntry>& menu)
{
    // An icon without a picture is an empty spot in the panel that nobody finds: no
    // tray then, so the window's close button ends the app instead of hiding it.
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        qWarning() << "desktop: the app has no icon to show in the tray; closing the window will quit";
        destroyTray();
        return;
    }
    destroyTray();
    m_menu = std::make_unique<QMenu>();
    for (const TrayMenuEntry& entry : menu) {
        if (entry.key.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(entry.label);
        // Queued: what a choice does ("Выход" takes the menu down with the tray) must
        // not run inside the menu's own handling of the click.
        connect(action, &QAction::triggered, this, [this, key = entry.key] {
            if (trayMenuChosen)
                trayMenuChosen(key);
        }, Qt::QueuedConnection);
    }
    m_tray = std::make_unique<QSystemTrayIcon>(icon);
    m_tray->setToolTip(tooltip);
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && trayActivated)
            trayActivated();
    });
    m_tray->show();
    Q_EMIT trayIconChanged();
}

void QtDesktopHost::destroyTray()
{
    // Gone from the panel at once; the objects go on a later turn, as this may run
    // inside a signal of the icon or of its menu.
    if (m_tray) {
        m_tray->hide();
        m_tray.release()->deleteLater();
    }
    if (m_menu) {
        m_menu->hide();
        m_menu.release()->deleteLater();
    }
}

bool QtDesktopHost::hasTray() const
{
    return m_tray && m_tray->isVisible() && !m_tray->icon().isNull() && QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtDesktopHost::registerQuickAddHotKey(QString& error)
{
    return m_hotKey->grab(error);
}

void QtDesktopHost::unregisterHotKeys()
{
    m_hotKey->ungrab();
}

} // namespace korvane

#pragma once

#include "features/desktop_tray/application/desktop_host.h"

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace korvane {

class X11GlobalHotKey;

// The desktop as Qt offers it: the current main window (it changes when another
// account's window is built), a QSystemTrayIcon and the X11 hot key.
class QtDesktopHost : public QObject, public DesktopHost
{
    Q_OBJECT

public:
    explicit QtDesktopHost(std::function<QWidget*()> window, QObject* parent = nullptr);
    ~QtDesktopHost() override;

    bool isWindowVisible() const override;
    void showWindow() override;
    void restoreWindow() override;
    void focusWindow() override;
    void hideWindow() override;
    void minimizeWindow() override;
    void closeWindow() override;

    bool isTrayAvailable() const override;
    void showTray(const QString& tooltip, const QList<TrayMenuEntry>& menu) override;
    void destroyTray() override;
    bool hasTray() const override;
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }

    bool registerQuickAddHotKey(QString& error) override;
    void unregisterHotKeys() override;

Q_SIGNALS:
    // A new tray icon is up (trayIcon() tells which).
    void trayIconChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QWidget*()> m_window;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    X11GlobalHotKey* m_hotKey;
};

} // namespace korvane

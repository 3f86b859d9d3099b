#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvane {

// One entry of the tray menu; an empty key is a separator.
struct TrayMenuEntry
{
    QString key;
    QString label;

    bool operator==(const TrayMenuEntry&) const = default;
};

// The desktop around the main window: the window itself, the tray icon and the
// system-wide hot key. The integration sets the event callbacks; tests script a fake.
class DesktopHost
{
public:
    virtual ~DesktopHost() = default;

    virtual bool isWindowVisible() const = 0;
    virtual void showWindow() = 0;
    virtual void restoreWindow() = 0;
    virtual void focusWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void minimizeWindow() = 0;
    virtual void closeWindow() = 0;

    // Whether the desktop shows tray icons at all.
    virtual bool isTrayAvailable() const = 0;
    virtual void showTray(const QString& tooltip, const QList<TrayMenuEntry>& menu) = 0;
    virtual void destroyTray() = 0;
    virtual bool hasTray() const = 0;

    // Ctrl+Alt+Space anywhere on the desktop. False (with `error`) when it cannot be had.
    virtual bool registerQuickAddHotKey(QString& error) = 0;
    virtual void unregisterHotKeys() = 0;

    // The window's close button: true lets the window close.
    std::function<bool()> closeRequested;
    std::function<void()> trayActivated;
    std::function<void(const QString& key)> trayMenuChosen;
    std::function<void()> hotKeyPressed;
};

} // namespace korvane

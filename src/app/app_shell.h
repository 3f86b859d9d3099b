#pragma once

#include "features/shell/presentation/mobile_nav_shell.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QPointer>
#include <functional>
#include <QWidget>

class QStackedLayout;

namespace korvane {

class DesktopSidebar;
class MobileNavHistory;
class ShellNavData;
class SidebarRenameRequest;

// The status views the shell places: the sync pill in the sidebar, the sync banner
// of the narrow shell (built with it) and the update banner above both.
struct ShellStatusViews
{
    QWidget* syncPill = nullptr;
    std::function<QWidget*()> createMobileBanner;
    QWidget* updateBanner = nullptr;
};

// The frame around every main screen: the sidebar beside it from 700 px, the
// narrow shell with the bottom bar below that.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIndentFromWidth = 1100;

    AppShell(ShellNavData& data, MobileNavHistory& history, SidebarRenameRequest& renameRequest,
             ShellActions actions, MobileShellSources mobileSources, ShellStatusViews statusViews = {},
             QWidget* parent = nullptr);

    // Takes the screen; the previous one is deleted.
    void setScreen(QWidget* screen);
    QWidget* screen() const { return m_screen; }
    void setCurrentPath(const QString& path);

    bool isDesktopLayout() const { return m_desktopLayout; }
    DesktopSidebar* sidebar() const { return m_sidebar; }
    MobileNavShell* mobileShell() const { return m_mobile; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLayout();
    void placeScreen();

    ShellNavData& m_data;
    MobileNavHistory& m_history;
    SidebarRenameRequest& m_renameRequest;
    ShellActions m_actions;
    MobileShellSources m_mobileSources;
    ShellStatusViews m_statusViews;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_desktop = nullptr;
    QWidget* m_desktopHost = nullptr;
    DesktopSidebar* m_sidebar = nullptr;
    MobileNavShell* m_mobile = nullptr;
    QPointer<QWidget> m_screen;
    QString m_path;
    bool m_desktopLayout = true;
};

} // namespace korvane

#pragma once

#include "features/shell/application/root_clock.h"
#include "features/navigation/domain/route_table.h"
#include "features/shell/domain/shell_shortcuts.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

namespace korvane {

class AppRootState;
class AppRouter;
class AppShell;
class AppWindow;
class AuthGateway;
class KorvaneDatabase;
class MobileNavHistory;
class ProviderScope;
struct RouteMatch;
class ShellNavData;
class SidebarRenameRequest;
class SyncConnection;
class TaskController;
class TaskRowMirror;
class WidgetActionGate;
class WidgetActionTokens;
class WidgetQuickAddRequest;
class WidgetRescheduleRequest;
struct ShellActions;
struct PaletteLaunchHooks;
struct MobileShellSources;

struct KorvaneAppOptions
{
    // Lower-case host names of the web application, whose "/t/" and "/p/" links open here.
    QStringList webHosts = {QStringLiteral("korvane.app"), QStringLiteral("app.korvane.app")};
    QString webAppBaseUrl = QStringLiteral("https://app.korvane.app");
    // Off in benchmarks and screenshots: no timers, no side jobs.
    bool runSideJobs = true;
    // Whether the desktop asks for a dark theme, for the "system" theme mode.
    bool systemPrefersDark = true;
    // Off where the caller applies its own theme (the screenshot tool).
    bool followThemeSettings = true;
    // Builds the profile page where the window's account providers are not there (the screenshot tool).
    std::function<QWidget*()> createProfileScreen;
};

// The root of the main window: router, root state, shell and window, wired to the
// database of the provider scope and to the account layer.
class KorvaneApp : public QObject
{
    Q_OBJECT

public:
    KorvaneApp(ProviderScope& scope, AuthGateway& auth, SyncConnection* sync, KorvaneAppOptions options = {},
               QObject* parent = nullptr);
    ~KorvaneApp() override;

    AppWindow& window() const { return *m_window; }
    AppRouter& router() const { return *m_router; }
    MobileNavHistory& history() const { return *m_history; }
    SidebarRenameRequest& renameRequest() const { return *m_renameRequest; }
    WidgetActionTokens& widgetActionTokens() const { return *m_widgetTokens; }

    // A link from the command line or a later start: shows the window and opens it.
    void openExternalLink(const QString& link);
    void triggerShortcut(ShellIntent intent);
    // Quick add asked for from outside the window (the tray, Ctrl+Alt+Space): a form
    // already open gets the keyboard instead of a second one, and nobody signed in
    // means no form (the caller shows the window with its sign-in page).
    void captureQuickTask();
    void showMessage(const QString& message);
    // What a control whose screen is not wired yet shows.
    static QString notAvailableYetMessage() { return QStringLiteral("Эта функция пока недоступна"); }
    // The desktop switched between light and dark; matters while the theme follows it.
    void setSystemPrefersDark(bool prefersDark);
    // Loads the sidebar's counts and projects now instead of after the first frame
    // (for a window whose content is shown elsewhere).
    void startNavigationData();
    // The owner builds a new window when `account`, the one this window was opened
    // for, signs out or changes: this one then leaves its page as it is instead of
    // opening the sign-in page that the new window opens, once, so nothing typed there
    // is lost to a rebuild.
    void leaveAccountChangesToOwner(const std::optional<QString>& account);

private:
    ShellActions buildActions();
    MobileShellSources buildMobileSources();
    void onLocationChanged();
    QWidget* createScreen(const RouteMatch& match);
    void onAuthChanged();
    void startRootState();
    void navigateBack();
    void navigateForward();
    // The one place a control without a handler ends up: it says so.
    void reportNotAvailableYet(const char* feature);
    void applyThemeFromSettings();
    AppShell* buildShell(QWidget* parent = nullptr);
    TaskController& tasks() const;
    PaletteLaunchHooks paletteHooks();

    ProviderScope& m_scope;
    KorvaneDatabase& m_db;
    AuthGateway& m_auth;
    SyncConnection* m_sync;
    KorvaneAppOptions m_options;
    SystemRootClock m_clock;
    MobileNavHistory* m_history;
    SidebarRenameRequest* m_renameRequest;
    WidgetQuickAddRequest* m_quickAddRequest;
    WidgetRescheduleRequest* m_rescheduleRequest;
    std::unique_ptr<WidgetActionTokens> m_widgetTokens;
    std::unique_ptr<WidgetActionGate> m_widgetGate;
    AppRouter* m_router = nullptr;
    ShellNavData* m_navData = nullptr;
    // Set when the owner replaces the window on an account change: the account it shows.
    std::optional<std::optional<QString>> m_ownedAccount;
    std::unique_ptr<AppWindow> m_window;
    std::unique_ptr<AppRootState> m_rootState;
    QString m_shownLocation;
    QString m_themeKey;
    bool m_rootListsStarted = false;
    std::vector<std::shared_ptr<QObject>> m_watches;
    // The in-memory task rows every list of the window filters, read in the
    // background while the window is built, and kept as long as it lives.
    std::shared_ptr<TaskRowMirror> m_taskRows;
};

} // namespace korvane

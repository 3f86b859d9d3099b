#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace korvane {

class AccountLayer;
class AccountWorkspace;
class AppWindow;
class BackendRuntime;
class DesktopIntegration;
class DesktopNotificationService;
class DesktopSettingsWatcher;
class DeviceSettings;
class KorvaneApp;
class QtDesktopHost;
class SecretStore;
class SingleInstanceGuard;
class UnstoredSessionNotice;
struct KorvaneAppOptions;

// What DesktopApp takes from the one that starts it.
struct DesktopAppOptions
{
    // Tells the person why the app could not start; a message box by default.
    std::function<void(const QString& message)> reportFailure;
    // Where the session is kept between starts: the OS credential store when none
    // is given (tests give one that outlives the app, as the OS store does).
    SecretStore* secretStore = nullptr;
};

// The desktop application as one object: the single-instance guard, the theme, the
// backend client, notifications, the device settings, the account workspace with its
// window, the tray and the window's placement. main() starts it; the journey tests
// start the very same object in their own process.
class DesktopApp : public QObject
{
    Q_OBJECT

public:
    using Options = DesktopAppOptions;

    // How long the window waits for the stored session before it is built signed out.
    static constexpr std::chrono::milliseconds kStoredSessionWait{1000};

    explicit DesktopApp(Options options = {}, QObject* parent = nullptr);
    ~DesktopApp() override;

    // Everything up to the shown window. `message` (a link, or the quick-add option
    // of the command line) is taken once it is there. False when the app must end
    // at once, with exitCode() telling how. The window is built once the stored
    // session is back from the credential store (or after kStoredSessionWait), so it
    // opens on the account's pages rather than on the sign-in page first. Should that
    // fail, the event loop ends with exitCode().
    bool start(const QString& message);
    int exitCode() const { return m_exitCode; }

    // The window of the account session now open (it is rebuilt when the account
    // changes); none while the stored session is awaited.
    KorvaneApp* currentApp() const;
    AccountWorkspace& workspace() const { return *m_workspace; }

private:
    bool fail(const QString& message, int exitCode = 1);
    bool openWindow();
    void openWindowOnce();
    // The workspace, with no session open yet.
    void createWorkspace();
    bool openWorkspace();
    void attachDesktop();
    void startDesktopWorkOnDataFrameOf(AppWindow& window);
    // The tray, the hot key, the notification probe and the release check.
    void startDesktopWork();
    // A start's message, this process's or a later one's: a link opens in the window,
    // the quick-add option does what the tray's "Быстрая задача" does.
    void takeMessage(const QString& message);
    // Shows the window and opens quick add over it (or gives an open form the keyboard).
    void captureQuickTask();
    // The open account's "notifications on" setting; the morning summary follows it.
    bool notificationsEnabled() const;

    Options m_options;
    int m_exitCode = 0;
    bool m_windowRequested = false;
    bool m_desktopWorkStarted = false;
    // The link of this start or a later one, opened once the window is there.
    // A start message that came before the window: taken once it is there.
    QString m_pendingMessage;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<DesktopSettingsWatcher> m_desktopSettings;
    std::unique_ptr<BackendRuntime> m_backend;
    std::unique_ptr<DesktopNotificationService> m_notifications;
    std::shared_ptr<DeviceSettings> m_device;
    std::unique_ptr<AccountLayer> m_accounts;
    std::unique_ptr<UnstoredSessionNotice> m_sessionNotice;
    std::unique_ptr<KorvaneAppOptions> m_appOptions;
    std::unique_ptr<AccountWorkspace> m_workspace;
    std::unique_ptr<QtDesktopHost> m_desktopHost;
    std::unique_ptr<DesktopIntegration> m_desktop;
    // The window of the newest session. Event filters read it while the workspace is
    // between sessions, when the session itself must not be touched. Held as a plain
    // QWidget: the filters also read it while the window is being destroyed, when it
    // is no longer an AppWindow and a cast down to one would be undefined.
    QPointer<QWidget> m_window;
};

} // namespace korvane

#include "app/desktop_app.h"

#include "app/account_alerts.h"
#include "app/account_layer.h"
#include "app/app_icon.h"
#include "app/account_workspace.h"
#include "app/app_window.h"
#include "app/desktop_session.h"
#include "app/korvane_app.h"
#include "app/last_account.h"
#include "app/start_arguments.h"
#include "app/start_report.h"
#include "app/startup_memory_release.h"
#include "app/unstored_session_notice.h"
#include "app/window_placement.h"
#include "database/device_settings.h"
#include "database/open_korvane_connection.h"
#include "features/auth/application/backend_startup.h"
#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"
#include "features/notifications/application/daily_digest_scheduler.h"
#include "features/notifications/application/desktop_system_host.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/system_channel.h"
#include "features/notifications/presentation/desktop_notification_service.h"
#include "features/settings/application/settings_repository.h"
#include "features/shell/application/single_instance_guard.h"
#include "features/update/application/update_check.h"
#include "features/update/application/update_providers.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/backend_client.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/desktop_settings_watcher.h"
#include "shared/util/best_effort.h"
#include "shared/util/method_channel.h"
#include "shared/util/user_facing_error.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPalette>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace korvane {

DesktopApp::DesktopApp(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.reportFailure) {
        m_options.reportFailure = [](const QString& message) {
            QMessageBox::critical(nullptr, QStringLiteral("Korvane"), message);
        };
    }
}

DesktopApp::~DesktopApp()
{
    // The window and its session go before the services they use.
    m_desktop.reset();
    m_desktopHost.reset();
    m_sessionNotice.reset();
    m_workspace.reset();
    if (m_notifications) {
        NotificationService::setInstance(nullptr);
        systemChannel().setHost(nullptr);
    }
}

bool DesktopApp::fail(const QString& message, int exitCode)
{
    m_exitCode = exitCode;
    m_options.reportFailure(message);
    return false;
}

KorvaneApp* DesktopApp::currentApp() const
{
    return m_workspace && m_workspace->hasSession() ? m_workspace->session().app : nullptr;
}

bool DesktopApp::notificationsEnabled() const
{
    if (!m_workspace || !m_workspace->hasSession())
        return true;
    // Best effort: a setting that cannot be read does not silence the summary.
    try {
        return SettingsRepository(m_workspace->session().database()).readSettings().notificationsEnabled;
    } catch (const std::exception& error) {
        qWarning() << "notifications: cannot read whether notifications are on:" << error.what();
        return true;
    }
}

bool DesktopApp::start(const QString& message)
{
    // A second start hands its message to the running window and ends.
    m_guard = std::make_unique<SingleInstanceGuard>(SingleInstanceGuard::defaultServerName());
    switch (m_guard->claim(message)) {
    case SingleInstanceGuard::Claim::Claimed:
        break;
    case SingleInstanceGuard::Claim::HandedOver:
        m_exitCode = 0;
        return false;
    case SingleInstanceGuard::Claim::Refused:
        return fail(QStringLiteral("Korvane уже запущен, но не принял ссылку. Закройте его и запустите приложение снова."));
    }
    m_pendingMessage = message;
    connect(m_guard.get(), &SingleInstanceGuard::messageReceived, this, &DesktopApp::takeMessage);

    // Before our own theme replaces it: the desktop's palette says whether it is dark.
    const bool systemPrefersDark = QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    applyAppTheme(systemPrefersDark ? AppBrightness::Dark : AppBrightness::Light, std::nullopt);
    // Follows the desktop's motion and text-size settings; the open window restyles on a change.
    m_desktopSettings = std::make_unique<DesktopSettingsWatcher>();

    // The backend client comes first: the data access objects read the signed-in
    // user from it. The stored session is read on the credential store's thread
    // meanwhile: everything up to the window is done while the store answers.
    try {
        m_backend = BackendRuntime::start(m_options.secretStore);
    } catch (const std::exception& error) {
        qCritical() << "start-up: the backend settings were refused:" << error.what();
        return fail(QStringLiteral("Неверный адрес сервера в настройках. Подробности записаны в журнал."));
    }
    if (!m_backend) {
        qCritical() << "start-up: a backend client was already set up in this process";
        return fail(QStringLiteral("Не удалось запустить Korvane. Подробности записаны в журнал."));
    }

    // Reminders are shown by the desktop; the tray that shows them comes after the first frame.
    // Each account's alerts are kept with its own files (see openWorkspace). Older
    // versions kept every account's in one file here, which could fire one account's
    // reminders for another: it goes.
    m_notifications = std::make_unique<DesktopNotificationService>();
    QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                      .filePath(QStringLiteral("scheduled_alerts.json")));
    NotificationService::setInstance(m_notifications.get());
    auto systemHost = std::make_shared<DesktopSystemHost>();
    auto digest = std::make_shared<DailyDigestScheduler>(*m_notifications);
    digest->setGate([this] { return notificationsEnabled(); });
    systemHost->setDailyDigest(digest);
    systemChannel().setHost(systemHost);

    // The remembered sign-in and the sign-out flag belong to the device, not to any account's file.
    try {
        m_device = std::make_shared<DeviceSettings>(deviceSettingsFile(korvaneDatabaseFile()));
    } catch (const UserFacingError& error) {
        qCritical() << "start-up: the device settings were refused:" << error.what();
        return fail(error.message());
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the device settings:" << error.what();
        return fail(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
    }
    m_accounts = std::make_unique<AccountLayer>(m_backend->client(), m_device);
    m_sessionNotice = std::make_unique<UnstoredSessionNotice>(m_backend->client().auth(), *m_device,
                                                              [this]() -> QWidget* { return m_window.data(); });
    m_appOptions = std::make_unique<KorvaneAppOptions>();
    m_appOptions->systemPrefersDark = systemPrefersDark;

    // One window, for the account it opens on: built when the stored session is back.
    // A credential store slower than the wait gets the signed-out window, which the
    // account's replaces once the session arrives.
    createWorkspace();
    AuthClient& auth = m_backend->client().auth();
    if (auth.isInitialized())
        return openWindow();
    // Meanwhile the file of the account this device opened last, which the stored
    // session almost always belongs to.
    if (const std::optional<QString> last = LastAccount::read(*m_device))
        m_workspace->openAhead(*last);
    connect(&auth, &AuthClient::initializationFinished, this, &DesktopApp::openWindowOnce, Qt::SingleShotConnection);
    QTimer::singleShot(kStoredSessionWait, this, &DesktopApp::openWindowOnce);
    // The window's thread would only wait for the store: the font database and the
    // text font, which the window's first layout reads, are loaded meanwhile.
    QFontMetrics(QApplication::font()).height();
    return true;
}

void DesktopApp::openWindowOnce()
{
    if (m_windowRequested)
        return;
    if (!openWindow())
        QCoreApplication::exit(m_exitCode);
}

bool DesktopApp::openWindow()
{
    m_windowRequested = true;
    if (!openWorkspace())
        return false;

    attachDesktop();
    KorvaneApp& korvane = *currentApp();
    StartReport::followWhenAsked(korvane.window());
    // Where it was left, or fitted to the screen the first time; kept for the next start.
    WindowPlacement::place(korvane.window(), *m_device);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (KorvaneApp* current = currentApp())
            WindowPlacement::remember(current->window(), *m_device);
    });
    korvane.window().show();
    // Each widget shown leaves itself a marker to repaint later. The window's exposure
    // may be handled before them, and then they would paint the whole window a
    // second time: taken now, the exposure's paint covers them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    if (!m_pendingMessage.isEmpty())
        takeMessage(std::exchange(m_pendingMessage, QString()));
    return true;
}

void DesktopApp::takeMessage(const QString& message)
{
    KorvaneApp* app = currentApp();
    // Before the window exists (the stored session is still awaited) it waits for it.
    if (!app) {
        if (!message.isEmpty())
            m_pendingMessage = message;
        return;
    }
    if (message == StartArguments::kQuickAddOption) {
        captureQuickTask();
        return;
    }
    app->openExternalLink(message);
}

void DesktopApp::captureQuickTask()
{
    m_desktop->showAndFocusWindow();
    if (KorvaneApp* app = currentApp())
        app->captureQuickTask();
}

void DesktopApp::createWorkspace()
{
    m_workspace = std::make_unique<AccountWorkspace>(korvaneDatabaseFile(), [this](AccountSession& session) {
        useAccountAlerts(*m_notifications, m_workspace->accountId(), session.file());
        buildDesktopSession(session, *m_accounts, *m_appOptions);
        m_window = &session.app->window();
        startDesktopWorkOnDataFrameOf(session.app->window());
    });
    connect(m_workspace.get(), &AccountWorkspace::unusable, this, [this](const QString& message) {
        fail(message);
        QCoreApplication::exit(m_exitCode);
    });
    connect(m_workspace.get(), &AccountWorkspace::sessionOpened, this,
            [this] { LastAccount::remember(*m_device, m_workspace->accountId()); });
}

bool DesktopApp::openWorkspace()
{
    // The file of the account whose stored session is already known, else the signed-out one.
    const auto& stored = m_backend->client().auth().currentSession();
    try {
        m_workspace->open(stored ? std::optional<QString>(stored->user.id) : std::nullopt);
    } catch (const UserFacingError& error) {
        qCritical() << "start-up: the database was refused:" << error.what();
        m_workspace.reset();
        return fail(error.message());
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the database:" << error.what();
        m_workspace.reset();
        return fail(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
    }
    // The theme follows the desktop's light or dark choice while set to "system";
    // windows built later for another account start from the latest choice.
    connect(m_desktopSettings.get(), &DesktopSettingsWatcher::colorSchemeChanged, this, [this](bool prefersDark) {
        m_appOptions->systemPrefersDark = prefersDark;
        if (KorvaneApp* app = currentApp())
            app->setSystemPrefersDark(prefersDark);
    });
    return true;
}

void DesktopApp::attachDesktop()
{
    // The window hides to the tray; the tray and Ctrl+Alt+Space bring it back.
    m_desktopHost = std::make_unique<QtDesktopHost>([this]() -> QWidget* { return m_window.data(); });
    m_desktop = std::make_unique<DesktopIntegration>(
        *m_desktopHost, DesktopIntegration::Actions{[this] { captureQuickTask(); }, [] {
            // Queued: a quit closes every window, which must not happen inside the
            // tray menu's or a close event's own handling.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }});
    // Notifications fall back to the tray's balloons; a tray may come up later.
    connect(m_desktopHost.get(), &QtDesktopHost::trayIconChanged, this,
            [this] { m_notifications->setTrayIcon(m_desktopHost->trayIcon()); });
    startDesktopWorkOnDataFrameOf(currentApp()->window());
}

void DesktopApp::startDesktopWorkOnDataFrameOf(AppWindow& window)
{
    // Any window's first data frame will do: a slow credential store may replace
    // the first window before it paints its data.
    if (!m_desktop || m_desktopWorkStarted)
        return;
    connect(&window, &AppWindow::dataFramePainted, this, &DesktopApp::startDesktopWork, Qt::SingleShotConnection);
}

void DesktopApp::startDesktopWork()
{
    // Work that must not delay the frame with the window's data: the release check,
    // the app's icon and the tray. The first pass over the reminders is the root
    // state's, a few seconds later. Once per process, whichever window painted first.
    KorvaneApp* app = currentApp();
    if (m_desktopWorkStarted || !app)
        return;
    m_desktopWorkStarted = true;
    // The window, the tray and the task switcher show the app's own icon: decoding its
    // sizes (and loading the image readers) waits until the window has shown its data.
    QApplication::setWindowIcon(korvaneAppIcon());
    ProviderScope& scope = m_workspace->session().scope();
    tryBestEffortSync([&] { checkForUpdates(*scope.read(updateRepositoryProvider)); });
    tryBestEffortSync([this] { m_desktop->attach(); });
    m_notifications->setTrayIcon(m_desktopHost->trayIcon());
    // Whether anything can show a notification here, for the settings to say.
    m_notifications->probeServer();
    // From now on each close decides whether it hides to the tray or ends the app.
    QApplication::setQuitOnLastWindowClosed(!m_desktop->isAttached());
    releaseStartupMemory(m_workspace->session().database(), &app->window());
}

} // namespace korvane

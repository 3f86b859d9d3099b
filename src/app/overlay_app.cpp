#include "app/overlay_app.h"

#include "app/account_session.h"
#include "app/app_icon.h"
#include "app/account_workspace.h"
#include "app/unstored_session_notice.h"
#include "database/device_settings.h"
#include "database/open_korvane_connection.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/overlay/application/overlay_location.h"
#include "features/overlay/application/overlay_session_storage.h"
#include "features/overlay/presentation/overlay_window.h"
#include "features/shell/application/single_instance_guard.h"
#include "features/widgets_bridge/application/widget_providers.h"
#include "features/widgets_bridge/application/widget_snapshot_service.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/credential_store_status.h"
#include "shared/backend/current_user.h"
#include "shared/backend/keychain_secret_store.h"
#include "shared/theme/app_theme.h"
#include "shared/util/best_effort.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QPalette>
#include <QProcess>
#include <QTimer>

namespace korvane {

OverlayApp::OverlayApp()
    : OverlayApp(Options{})
{
}

OverlayApp::OverlayApp(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

OverlayApp::~OverlayApp()
{
    OverlayHost::reset();
    delete m_window.data();
    m_session.reset();
    if (BackendClient::instance() == m_client.get())
        publishBackendClient(nullptr);
}

void OverlayApp::handToMainWindow(const QString& route)
{
    // The main window opens its quick-add form for the app link, not for a page path.
    const QString link = route.startsWith(QStringLiteral("/quick-add")) ? QStringLiteral("korvane:/") + route : route;
    const SingleInstanceGuard guard(SingleInstanceGuard::defaultServerName());
    if (guard.handOver(link))
        return;
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {link}))
        qWarning() << "overlay: cannot start the main window for" << link;
}

OverlayHost::Channel OverlayApp::desktopChannel()
{
    OverlayHost::Channel channel = m_options.channel;
    if (!channel.ready) {
        channel.ready = [this] {
            if (!m_window)
                return;
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        };
    }
    if (!channel.close) {
        channel.close = [this] {
            if (m_window)
                m_window->hide();
            // Queued: a close decided during start-up comes before the event loop runs,
            // and quitting a loop that is not running yet does nothing.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        };
    }
    if (!channel.openInApp)
        channel.openInApp = &OverlayApp::handToMainWindow;
    return channel;
}

bool OverlayApp::start(const QString& routeName)
{
    OverlayHost::setChannel(desktopChannel());
    try {
        build(routeName);
        return true;
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("overlay bootstrap failed: ") + QString::fromUtf8(error.what());
    }
    OverlayHost::Channel channel = desktopChannel();
    channel.openInApp(overlayFallbackAppRoute(routeName));
    return false;
}

void OverlayApp::build(const QString& routeName)
{
    const bool systemPrefersDark = QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    applyAppTheme(systemPrefersDark ? AppBrightness::Dark : AppBrightness::Light, std::nullopt);

    // The main window's session, read once; this process never refreshes or stores it.
    BackendConfig config = BackendConfig::fromBuildAndEnvironment();
    config.autoRefreshToken = false;
    SecretStore* secrets = m_options.secrets;
    if (!secrets) {
        m_ownSecrets = std::make_unique<KeychainSecretStore>();
        secrets = m_ownSecrets.get();
    }
    const QString signedOutFile = m_options.signedOutFile.isEmpty() ? korvaneDatabaseFile() : m_options.signedOutFile;
    m_sessionStorage = std::make_unique<OverlaySessionStorage>(*secrets, config.sessionStorageKey());
    // The main window could not store its session: the store holds none to read,
    // and asking it could keep this window waiting until it times out.
    const bool sessionNotStored = mainSessionNotStored(signedOutFile);
    if (sessionNotStored)
        CredentialStoreStatus::instance().setProblem(CredentialStoreStatus::missingStoreText());
    m_client = std::make_unique<BackendClient>(config, sessionNotStored ? nullptr : m_sessionStorage.get());
    publishBackendClient(m_client.get());
    AuthClient& auth = m_client->auth();
    auth.initialize();
    if (!auth.isInitialized()) {
        QEventLoop loop;
        connect(&auth, &AuthClient::initializationFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The same file the main window runs on; its sync client is never connected here.
    m_session = std::make_unique<AccountSession>(AccountWorkspace::fileFor(signedOutFile, currentUserId()));
    ProviderScope& scope = m_session->scope();
    // Alerts planned here would die with this short-lived process: the main window
    // plans the new task's reminders when its list shows the task.
    m_notifications = std::make_unique<InMemoryNotificationService>();
    scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(m_notifications.get()));
    OverlayHost::setFlushBeforeClose([&scope] {
        scope.read(widgetSnapshotServiceProvider)->queuePublish();
        return QtFuture::makeReadyFuture();
    });

    const QString location = overlayInitialLocation(routeName);
    m_window = new OverlayWindow(scope, location);
    if (m_window->hasSheet()) {
        // Shown once built, so no half-drawn frame appears.
        QTimer::singleShot(0, m_window, [] { OverlayHost::markReady(); });
        return;
    }
    // Nothing to show ("/closing"): the window closes at once.
    OverlayHost::close();
}

bool OverlayApp::mainSessionNotStored(const QString& signedOutFile)
{
    return tryBestEffortSync([&] { return UnstoredSessionNotice::isNoted(DeviceSettings(deviceSettingsFile(signedOutFile))); })
        .value_or(false);
}

int overlayMain(const QString& routeName)
{
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(korvaneAppIcon());
    OverlayApp overlay;
    if (!overlay.start(routeName))
        return 0;
    return QApplication::exec();
}

} // namespace korvane

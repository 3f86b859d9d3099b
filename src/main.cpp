#include "app/account_layer.h"
#include "app/account_workspace.h"
#include "app/desktop_session.h"
#include "database/device_settings.h"
#include "app/app_window.h"
#include "app/korvane_app.h"
#include "database/korvane_database.h"
#include "database/open_korvane_connection.h"
#include "database/query_connection.h"
#include "database/sync/sync_client.h"
#include "shared/backend/auth_client.h"
#include "shared/backend/backend_client.h"
#include "features/auth/application/backend_startup.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/presentation/desktop_notification_service.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/update/application/update_check.h"
#include "features/update/application/update_providers.h"
#include "features/shell/application/single_instance_guard.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/providers/database_providers.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/desktop_settings_watcher.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QPalette>
#include <QSystemTrayIcon>

#include <ctime>

namespace {

void showStartupFailure(const QString& message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Korvane"), message);
}

// "--route=/overlay/quick-add" as the host passes it, and the first plain argument
// as a link ("korvane://…" or a web address).
struct StartArguments
{
    QString route;
    QString link;
};

StartArguments readArguments(const QStringList& arguments)
{
    StartArguments result;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QStringLiteral("--route=")))
            result.route = argument.mid(8);
        else if (!argument.startsWith(QStringLiteral("-")) && result.link.isEmpty())
            result.link = argument;
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    // Without TZ, glibc checks /etc/localtime again for every local-time conversion,
    // which makes reading date-time columns of long lists several times slower. The
    // zone is read once per run instead.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("korvane"));

    using namespace korvane;
    const StartArguments start = readArguments(QApplication::arguments());
    if (start.route.startsWith(QStringLiteral("/overlay"))) {
        // The quick-add overlay window has its own entry point, not part of this build yet.
        qWarning() << "start-up: the quick-add overlay is not available in this build";
        return 2;
    }

    // A second start hands its link to the running window and ends.
    SingleInstanceGuard guard(SingleInstanceGuard::defaultServerName());
    if (!guard.claim(start.link))
        return 0;

    // Before our own theme replaces it: the desktop's palette says whether it is dark.
    const bool systemPrefersDark = QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    applyAppTheme(systemPrefersDark ? AppBrightness::Dark : AppBrightness::Light, std::nullopt);
    // Follows the desktop's motion and text-size settings; the open window restyles on a change.
    DesktopSettingsWatcher desktopSettings;

    // The backend client comes first: the data access objects read the signed-in
    // user from it. The stored session is restored in the background.
    std::unique_ptr<BackendRuntime> backend;
    try {
        backend = BackendRuntime::start();
    } catch (const std::exception& error) {
        qCritical() << "start-up: the backend settings were refused:" << error.what();
        showStartupFailure(QStringLiteral("Неверный адрес сервера в настройках. Подробности записаны в журнал."));
        return 1;
    }
    if (!backend) {
        qCritical() << "start-up: a backend client was already set up in this process";
        showStartupFailure(QStringLiteral("Не удалось запустить Korvane. Подробности записаны в журнал."));
        return 1;
    }

    // Reminders are shown by the desktop; the tray that shows them comes after the first frame.
    DesktopNotificationService notifications;
    NotificationService::setInstance(&notifications);
    std::unique_ptr<QSystemTrayIcon> tray;

    // The remembered sign-in and the sign-out flag belong to the device, not to any account's file.
    std::shared_ptr<DeviceSettings> device;
    try {
        device = std::make_shared<DeviceSettings>(deviceSettingsFile(korvaneDatabaseFile()));
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the device settings:" << error.what();
        showStartupFailure(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
        return 1;
    }
    AccountLayer accounts(backend->client(), device);

    KorvaneAppOptions options;
    options.systemPrefersDark = systemPrefersDark;
    AccountWorkspace workspace(korvaneDatabaseFile(), [&](AccountSession& session) {
        buildDesktopSession(session, accounts, options);
        QObject::connect(&guard, &SingleInstanceGuard::messageReceived, session.app, &KorvaneApp::openExternalLink);
    });

    // The file of the account whose stored session is already known, else the signed-out one.
    const auto& stored = backend->client().auth().currentSession();
    try {
        workspace.open(stored ? std::optional<QString>(stored->user.id) : std::nullopt);
    } catch (const UserFacingError& error) {
        qCritical() << "start-up: the database was refused:" << error.what();
        showStartupFailure(error.message());
        return 1;
    } catch (const std::exception& error) {
        qCritical() << "start-up: cannot open the database:" << error.what();
        showStartupFailure(QStringLiteral("Не удалось открыть базу данных. Подробности записаны в журнал."));
        return 1;
    }
    KorvaneApp& korvane = *workspace.session().app;
    // The theme follows the desktop's light or dark choice while set to "system";
    // windows built later for another account start from the latest choice.
    QObject::connect(&desktopSettings, &DesktopSettingsWatcher::colorSchemeChanged, &workspace, [&](bool prefersDark) {
        options.systemPrefersDark = prefersDark;
        if (KorvaneApp* app = workspace.session().app)
            app->setSystemPrefersDark(prefersDark);
    });

    // Work that must not delay the first frame: the release check, the tray and the
    // first pass over the reminders.
    QObject::connect(&korvane.window(), &AppWindow::firstFramePainted, &workspace, [&] {
        ProviderScope& scope = workspace.session().scope();
        tryBestEffortSync([&] { checkForUpdates(*scope.read(updateRepositoryProvider)); });
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            tray = std::make_unique<QSystemTrayIcon>(QIcon::fromTheme(QStringLiteral("korvane"), QApplication::windowIcon()));
            tray->setToolTip(QStringLiteral("Korvane"));
            tray->show();
            notifications.setTrayIcon(tray.get());
        }
        tryBestEffort([&] { return scope.read(taskControllerProvider)->syncNotifications(); });
    }, Qt::SingleShotConnection);
    korvane.window().show();
    if (!start.link.isEmpty())
        korvane.openExternalLink(start.link);
    return QApplication::exec();
}

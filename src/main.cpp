#include "app/account_layer.h"
#include "app/account_workspace.h"
#include "app/desktop_session.h"
#include "app/russian_locale.h"
#include "app/window_placement.h"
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
#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/presentation/desktop_notification_service.h"
#include "features/shell/domain/shell_shortcuts.h"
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
#include <QTranslator>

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
    QApplication::setApplicationVersion(korvane::korvaneVersion());
    // The stock widgets' own texts (menus, dialogs) in Russian, like everything else.
    const auto translator = korvane::applyRussianLocale();

    using namespace korvane;
    const StartArguments start = readArguments(QApplication::arguments());
    if (start.route.startsWith(QStringLiteral("/overlay"))) {
        // The quick-add overlay window has its own entry point, not part of this build yet.
        qWarning() << "start-up: the quick-add overlay is not available in this build";
        return 2;
    }

    // A second start hands its link to the running window and ends.
    SingleInstanceGuard guard(SingleInstanceGuard::defaultServerName());
    switch (guard.claim(start.link)) {
    case SingleInstanceGuard::Claim::Claimed:
        break;
    case SingleInstanceGuard::Claim::HandedOver:
        return 0;
    case SingleInstanceGuard::Claim::Refused:
        showStartupFailure(QStringLiteral("Korvane уже запущен, но не принял ссылку. Закройте его и запустите приложение снова."));
        return 1;
    }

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
    // The window hides to the tray; the tray and Ctrl+Alt+Space bring it back.
    QtDesktopHost desktopHost([&workspace]() -> QWidget* {
        KorvaneApp* app = workspace.session().app;
        return app ? &app->window() : nullptr;
    });
    DesktopIntegration* desktopRef = nullptr;
    DesktopIntegration desktop(desktopHost, {[&] {
                                                 desktopRef->showAndFocusWindow();
                                                 if (KorvaneApp* app = workspace.session().app)
                                                     app->triggerShortcut(ShellIntent::QuickAdd);
                                             },
                                             [] { QApplication::quit(); }});
    desktopRef = &desktop;
    // The theme follows the desktop's light or dark choice while set to "system";
    // windows built later for another account start from the latest choice.
    QObject::connect(&desktopSettings, &DesktopSettingsWatcher::colorSchemeChanged, &workspace, [&](bool prefersDark) {
        options.systemPrefersDark = prefersDark;
        if (KorvaneApp* app = workspace.session().app)
            app->setSystemPrefersDark(prefersDark);
    });

    // Work that must not delay the first frame: the release check and the tray. The
    // first pass over the reminders is the root state's, a few seconds later.
    QObject::connect(&korvane.window(), &AppWindow::firstFramePainted, &workspace, [&] {
        ProviderScope& scope = workspace.session().scope();
        tryBestEffortSync([&] { checkForUpdates(*scope.read(updateRepositoryProvider)); });
        tryBestEffortSync([&] { desktop.attach(); });
        notifications.setTrayIcon(desktopHost.trayIcon());
        // Hidden in the tray is not closed; without a tray, closing the window ends the app.
        QApplication::setQuitOnLastWindowClosed(!desktopHost.hasTray());
    }, Qt::SingleShotConnection);
    // Where it was left, or fitted to the screen the first time; kept for the next start.
    WindowPlacement::place(korvane.window(), *device);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &workspace, [&] {
        if (KorvaneApp* current = workspace.session().app)
            WindowPlacement::remember(current->window(), *device);
    });
    korvane.window().show();
    if (!start.link.isEmpty())
        korvane.openExternalLink(start.link);
    return QApplication::exec();
}

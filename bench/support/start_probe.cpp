// Starts like the main window and exits once the first frame is painted, so a
// benchmark can time a whole cold start as a process. "bare" opens one empty
// QWidget window instead; "shell FILE" opens the shell on the database FILE.
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/providers/database_providers.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QTimer>

#include <ctime>

namespace {

// Quits the application after the watched window's first paint.
class FirstPaintQuit : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == QStringLiteral("bare")) {
        QWidget window;
        window.resize(1280, 800);
        FirstPaintQuit quit;
        window.installEventFilter(&quit);
        window.show();
        return QApplication::exec();
    }
    using namespace korvane;
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    auto sync = SyncDatabase::open(arguments.value(2), powerSyncSchema());
    QueryConnection connection(*sync);
    KorvaneDatabase database(connection);
    database.connection();
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &database);
    FixedAuthGateway auth;
    auth.setUser(SignedInUser{QStringLiteral("bench-user"), QStringLiteral("bench@example.ru")});
    KorvaneApp korvane(scope, auth, nullptr);
    QObject::connect(&korvane.window(), &AppWindow::firstFramePainted, qApp, &QCoreApplication::quit);
    korvane.window().show();
    return QApplication::exec();
}

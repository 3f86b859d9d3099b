// Starts like the main window and exits once its data is drawn, so a benchmark can
// time a whole cold start as a process:
//  - "list FILE": the reference, a bare window with a list view over the titles of
//    every task of FILE, read with one query; exits after its first paint;
//  - "shell FILE": the shell on the database FILE; exits at the first paint after
//    the sidebar's counts and projects have arrived;
//  - "bare": one empty QWidget window, exits after its first paint.
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "database/sync/sync_database.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/providers/database_providers.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QTimer>

#include <ctime>

namespace {

// Quits the application at the first paint of any widget once `ready` says so.
class PaintQuit : public QObject
{
public:
    explicit PaintQuit(std::function<bool()> ready)
        : m_ready(std::move(ready))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_ready())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_ready;
};

int bareWindow()
{
    QWidget window;
    window.resize(1280, 800);
    PaintQuit quit([] { return true; });
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}

int listWindow(const QString& path)
{
    korvane::Connection connection(path);
    QStringList titles;
    korvane::Statement query(connection, QStringLiteral("SELECT title FROM sync_data__tasks ORDER BY priority, due_date, sort_order"));
    while (query.step())
        titles << query.text(0);
    QStringListModel model(titles);
    QListView window;
    window.setUniformItemSizes(true);
    window.setModel(&model);
    window.resize(1280, 800);
    PaintQuit quit([] { return true; });
    window.viewport()->installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}

int shellWindow(const QString& path)
{
    using namespace korvane;
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    auto sync = SyncDatabase::open(path, powerSyncSchema());
    QueryConnection connection(*sync);
    KorvaneDatabase database(connection);
    database.connection();
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &database);
    FixedAuthGateway auth;
    auth.setUser(SignedInUser{QStringLiteral("bench-user"), QStringLiteral("bench@example.ru")});
    KorvaneApp korvane(scope, auth, nullptr);
    const ShellNavData* nav = korvane.findChild<ShellNavData*>();
    if (!nav)
        return 2;
    PaintQuit quit([nav] {
        return nav->inboxCount() && nav->todayCount() && nav->upcomingCount() && !nav->projects().isEmpty();
    });
    qApp->installEventFilter(&quit);
    korvane.window().show();
    return QApplication::exec();
}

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
    if (arguments.value(1) == QStringLiteral("bare"))
        return bareWindow();
    if (arguments.value(1) == QStringLiteral("list"))
        return listWindow(arguments.value(2));
    return shellWindow(arguments.value(2));
}

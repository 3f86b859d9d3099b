// Starts like the main window and ends the moment its data is drawn, so a benchmark
// can time a whole cold start as a process. Every mode ends with _Exit right after
// that frame: tearing the window down is no part of starting it.
//  - "list FILE": the reference, a bare window with a list view over the titles of
//    every task of FILE, read with one query; ends after its first paint;
//  - "shell FILE": the shell on the database FILE; ends after the frame that has
//    the sidebar's counts and projects and the first rows of the Today screen;
//  - "bare": one empty QWidget window, ends after its first paint.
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
#include "features/tasks/presentation/task_list_view.h"
#include "features/task_views/presentation/today_screen.h"
#include "database/database_providers.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {

// Ends the process once the frame being painted comes after `ready` said yes: the
// whole pass of the window's dirty widgets is painted before the zero timer runs.
class PaintQuit : public QObject
{
public:
    explicit PaintQuit(std::function<bool(QObject* painted)> ready)
        : m_ready(std::move(ready))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_ending && m_ready(watched)) {
            m_ending = true;
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QObject*)> m_ready;
    bool m_ending = false;
};

int bareWindow()
{
    QWidget window;
    window.resize(1280, 800);
    PaintQuit quit([](QObject*) { return true; });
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
    PaintQuit quit([](QObject*) { return true; });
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
    // Looked up again if a restyle builds the screen anew.
    QPointer<TodayScreen> today;
    // Today's rows count as drawn once its list's viewport was painted while showing them.
    bool rowsDrawn = false;
    PaintQuit quit([&](QObject* painted) {
        if (!today)
            today = korvane.window().findChild<TodayScreen*>();
        if (!today)
            return false;
        const bool rowsShown = today->shownState() == QStringLiteral("list") && today->list()->model()->rowCount() > 0;
        if (painted == today->list()->viewport() && rowsShown)
            rowsDrawn = true;
        const bool countsShown = nav->inboxCount() && nav->todayCount() && nav->upcomingCount() && nav->assignedCount()
            && !nav->projects().isEmpty();
        return rowsDrawn && rowsShown && countsShown;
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

// What each list screen repaints when data changes underneath it, with 10,000 tasks
// in a database file as the app keeps it: Today, Inbox, Upcoming, a project as a list
// and as a board (by priority), a label and a saved filter's results, each open in a
// shown window.
//
// BM_OneVisibleRowChange/<screen>: a task shown in the list's viewport is renamed
// through the task controller, as the app does. Each iteration times the write until
// the viewport has painted the changed row: the frame budget is 16 ms. Counters per
// write: the viewport's paint events, the rows those paints covered, paints of any
// widget of the window, and the iterations that took longer than a frame.
//
// BM_SyncDownloadOfUnseenRows/<screen>: a sync worker on its own thread and its own
// connection applies a download of 1,000 task rows (a new title each), none of which
// is shown in the viewport, and the window takes in its commit as the app does. Each
// iteration times the download until the window has settled; the counters give what
// it repainted per download, which should be nothing.
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/database_providers.h"
#include "database/sqlite/statement.h"
#include "database/sync/sync_database.h"
#include "features/filters/presentation/filters_screen.h"
#include "features/labels/presentation/label_detail_screen.h"
#include "features/navigation/domain/route_table.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/tasks/presentation/board_column.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/task_views/presentation/task_page.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_result_list.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"
#include "support/bench_task_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

using namespace korvane;
using namespace korvane::bench;

namespace {

const QSize kWindow(1280, 800);
constexpr int kDownloadedRows = 1'000;
constexpr qint64 kFrameNs = 16'000'000;

enum class Screen { Today, Inbox, Upcoming, Project, Board, Label, Filter };

// The file, the providers over it and the project rows the tasks refer to.
struct BenchApp
{
    BenchApp()
    {
        scope.overrideWithValue(databaseProvider, &file.db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        applyAppTheme(AppBrightness::Dark, std::nullopt);
        KorvaneDatabase& db = file.db();
        db.transaction([&] {
            for (int i = 0; i < kProjects; ++i) {
                db.insert(db.projects(),
                          ProjectsCompanion::insert(QStringLiteral("project-%1").arg(i), QStringLiteral("Проект %1").arg(i)));
            }
        });
    }

    BenchTaskDatabase file;
    InMemoryNotificationService notifications;
    ProviderScope scope;
};

// Counts the paint events of one window's widgets, and what the list's viewport painted.
class PaintCounter : public QObject
{
public:
    PaintCounter(QWidget& window, TaskListView& list)
        : m_window(window)
        , m_list(list)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    void reset()
    {
        windowPaints = 0;
        viewportPaints = 0;
        viewportRegion = QRegion();
    }

    // Model rows the viewport's paints covered since the last reset.
    int rowsRepainted() const
    {
        int rows = 0;
        const TaskListModel& model = m_list.listModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (viewportRegion.intersects(m_list.visualRect(model.index(row))))
                ++rows;
        }
        return rows;
    }

    int windowPaints = 0;
    int viewportPaints = 0;
    QRegion viewportRegion;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &m_window)
            return false;
        ++windowPaints;
        if (widget == m_list.viewport()) {
            ++viewportPaints;
            viewportRegion += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget& m_window;
    TaskListView& m_list;
};

void turns(int count)
{
    for (int i = 0; i < count; ++i)
        QApplication::processEvents();
}

// One list screen open in a shown window, its rows arrived and laid out.
class OpenScreen
{
public:
    OpenScreen(BenchApp& app, Screen which)
    {
        m_window.resize(kWindow);
        m_screen = create(app, which);
        m_screen->setParent(&m_window);
        m_screen->setGeometry(QRect(QPoint(), kWindow));
        m_window.show();
        if (which == Screen::Filter)
            static_cast<FiltersScreen*>(m_screen)->showFilter(QStringLiteral("Без даты"), QStringLiteral("no-date"));
        for (int i = 0; i < 2000 && !(m_list = listOf(which)); ++i)
            turns(1);
        // Rows arrive, are measured in batches and painted.
        for (int i = 0; i < 2000 && (!m_list || visibleTaskIds().isEmpty()); ++i) {
            turns(1);
            if (which == Screen::Board)
                m_list = listOf(which); // the first column that shows a task
        }
        turns(200);
        // Until the opening's own animations (the focus ring fading in) have ended:
        // the benchmarks count only what the change repaints.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 600)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    TaskListView* list() const { return m_list; }
    QWidget& window() { return m_window; }

    // The tasks whose rows stand wholly inside the viewport, or (`partly`) show at all:
    // the benchmarked list's first, then those of the board's other columns.
    QStringList visibleTaskIds(bool partly = false) const
    {
        QStringList ids = visibleIn(m_list, partly);
        for (BoardColumn* column : m_screen->findChildren<BoardColumn*>()) {
            if (column->list() != m_list)
                ids << visibleIn(column->list(), partly);
        }
        return ids;
    }

    QRect rectOf(const QString& taskId) const
    {
        const int row = m_list->listModel().indexOfTask(taskId);
        return row < 0 ? QRect() : m_list->visualRect(m_list->listModel().index(row));
    }

private:
    static QStringList visibleIn(const TaskListView* list, bool partly)
    {
        QStringList ids;
        if (!list)
            return ids;
        const TaskListModel& model = list->listModel();
        const QRect viewport = list->viewport()->rect();
        for (int row = 0; row < model.rowCount(); ++row) {
            const TaskListRow& shown = model.rowAt(row);
            const QRect rect = list->visualRect(model.index(row));
            if (shown.kind == TaskListRow::Kind::Task && (partly ? viewport.intersects(rect) : viewport.contains(rect)))
                ids << shown.task.id;
        }
        return ids;
    }

    QWidget* create(BenchApp& app, Screen which)
    {
        switch (which) {
        case Screen::Today:
            return createTodayScreen(app.scope, RouteMatch{});
        case Screen::Inbox:
            return createInboxScreen(app.scope, RouteMatch{});
        case Screen::Upcoming:
            return createUpcomingScreen(app.scope, RouteMatch{});
        case Screen::Project:
            return new ProjectDetailScreen(app.scope, {}, QStringLiteral("project-1"));
        case Screen::Board: {
            DisplayOptions board;
            board.layout = DisplayLayout::Board;
            board.groupBy = DisplayGroupBy::Priority;
            app.scope.read(displayOptionsControllerProvider)->save(QStringLiteral("project:project-1"), board);
            return new ProjectDetailScreen(app.scope, {}, QStringLiteral("project-1"));
        }
        case Screen::Label:
            return new LabelDetailScreen(app.scope, app.file.firstLabelId());
        case Screen::Filter:
            return createFiltersScreen(app.scope, FiltersScreenHooks{});
        }
        return nullptr;
    }

    TaskListView* listOf(Screen which) const
    {
        switch (which) {
        case Screen::Today:
        case Screen::Inbox:
        case Screen::Upcoming:
            return static_cast<TaskPage*>(m_screen)->list();
        case Screen::Project:
            return static_cast<ProjectDetailScreen*>(m_screen)->taskList();
        case Screen::Board:
            for (BoardColumn* column : m_screen->findChildren<BoardColumn*>()) {
                if (!visibleIn(column->list(), false).isEmpty())
                    return column->list();
            }
            return nullptr;
        case Screen::Label:
            return static_cast<LabelDetailScreen*>(m_screen)->taskList();
        case Screen::Filter:
            return m_screen->findChild<TaskResultList*>();
        }
        return nullptr;
    }

    QWidget m_window;
    QWidget* m_screen = nullptr;
    TaskListView* m_list = nullptr;
};

void BM_OneVisibleRowChange(benchmark::State& state, Screen which)
{
    BenchApp app;
    OpenScreen open(app, which);
    if (!open.list() || open.visibleTaskIds().isEmpty()) {
        state.SkipWithError("the screen shows no task");
        return;
    }
    const QString edited = open.visibleTaskIds().first();
    const TaskEntry task = *app.file.db().taskDao().findById(edited);
    TaskController& tasks = *app.scope.read(taskControllerProvider);
    PaintCounter paints(open.window(), *open.list());
    qint64 paintsTotal = 0;
    qint64 rowsTotal = 0;
    qint64 windowTotal = 0;
    qint64 overFrame = 0;
    int round = 0;
    for (auto _ : state) {
        paints.reset();
        const QRect row = open.rectOf(edited);
        QElapsedTimer frame;
        frame.start();
        // Same length each time: the row keeps its height and its place.
        tasks.updateTask(edited, task.title + QStringLiteral(" (правка %1)").arg(round++ % 10),
                         taskPriorityFromValue(task.priority));
        while (!paints.viewportRegion.intersects(row) && frame.elapsed() < 5000)
            QApplication::processEvents();
        if (frame.nsecsElapsed() > kFrameNs)
            ++overFrame;
        state.PauseTiming();
        // Whatever else this write repaints later still counts against it.
        turns(5);
        paintsTotal += paints.viewportPaints;
        rowsTotal += paints.rowsRepainted();
        windowTotal += paints.windowPaints;
        state.ResumeTiming();
    }
    const double writes = double(std::max<qint64>(1, state.iterations()));
    state.counters["viewport_paints"] = double(paintsTotal) / writes;
    state.counters["rows_repainted"] = double(rowsTotal) / writes;
    state.counters["window_paints"] = double(windowTotal) / writes;
    state.counters["over_16ms"] = double(overFrame);
}

// 1,000 tasks none of the open screen's viewport shows: most lie outside its list,
// the rest (on long lists) below the rows in view.
QStringList unseenTasks(BenchApp& app, const OpenScreen& open)
{
    const QStringList visible = open.visibleTaskIds(true);
    QStringList ids;
    Statement all(app.file.sync().connection(), QStringLiteral("SELECT id FROM tasks ORDER BY id"));
    while (ids.size() < kDownloadedRows && all.step()) {
        const QString id = all.text(0);
        if (!visible.contains(id))
            ids << id;
    }
    return ids;
}

// The columns of the tasks table as a JSON object built in SQL, the title given anew.
QString downloadedTaskRowsSql()
{
    QStringList pairs;
    for (const QString& column : powerSyncSchema().table(QStringLiteral("tasks"))->columnNames()) {
        if (column == QStringLiteral("title"))
            pairs << QStringLiteral("'title', ?1");
        else
            pairs << QStringLiteral("'%1', %1").arg(column);
    }
    return QStringLiteral("SELECT id AS row_id, json_object(%1) AS data FROM tasks WHERE id IN (SELECT value FROM json_each(?2))")
        .arg(pairs.join(QStringLiteral(", ")));
}

void BM_SyncDownloadOfUnseenRows(benchmark::State& state, Screen which)
{
    BenchApp app;
    OpenScreen open(app, which);
    if (!open.list()) {
        state.SkipWithError("the screen shows no list");
        return;
    }
    const QStringList ids = unseenTasks(app, open);
    const QString idsJson = QStringLiteral("[\"") + ids.join(QStringLiteral("\",\"")) + QStringLiteral("\"]");
    const QString rowsSql = downloadedTaskRowsSql();
    const QString path = app.file.sync().path();
    const std::shared_ptr<WorkerCommitMailbox> mailbox = app.file.sync().workerCommits();
    PaintCounter paints(open.window(), *open.list());
    bool told = false;
    QObject::connect(&app.file.db(), &KorvaneDatabase::tablesUpdated, &open.window(), [&] { told = true; });
    int round = 0;
    // Every row gets another title of the same length each time: each really changes,
    // and none changes its height.
    const auto download = [&] {
        told = false;
        const QString title = round++ % 2 ? QStringLiteral("Задача с сервера А") : QStringLiteral("Задача с сервера Б");
        std::thread worker([&] {
            auto side = SyncDatabase::openWorker(path, powerSyncSchema(), mailbox);
            side->applyDownloadedRowsFrom(QStringLiteral("tasks"), rowsSql, {title, idsJson});
        });
        worker.join();
        for (int i = 0; i < 5000 && !told; ++i)
            QApplication::processEvents();
        // The lists run again in the next turn, the screens update in the turns after.
        turns(20);
        return told;
    };
    // The first download also gives the rows titles of the length the timed ones keep.
    download();
    qint64 paintsTotal = 0;
    qint64 windowTotal = 0;
    for (auto _ : state) {
        paints.reset();
        if (!download())
            state.SkipWithError("the window never heard of the download");
        paintsTotal += paints.viewportPaints;
        windowTotal += paints.windowPaints;
    }
    const double downloads = double(std::max<qint64>(1, state.iterations()));
    state.counters["viewport_paints"] = double(paintsTotal) / downloads;
    state.counters["window_paints"] = double(windowTotal) / downloads;
    state.counters["rows_downloaded"] = double(ids.size());
}

#define KORVANE_LIST_SCREEN_BENCHES(name)                                                                         \
    BENCHMARK_CAPTURE(BM_OneVisibleRowChange, name, Screen::name)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_SyncDownloadOfUnseenRows, name, Screen::name)                                           \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->UseRealTime()                                                                                           \
        ->Iterations(6);

KORVANE_LIST_SCREEN_BENCHES(Today)
KORVANE_LIST_SCREEN_BENCHES(Inbox)
KORVANE_LIST_SCREEN_BENCHES(Upcoming)
KORVANE_LIST_SCREEN_BENCHES(Project)
KORVANE_LIST_SCREEN_BENCHES(Board)
KORVANE_LIST_SCREEN_BENCHES(Label)
KORVANE_LIST_SCREEN_BENCHES(Filter)

} // namespace

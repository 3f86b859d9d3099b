// What each list screen repaints when data changes underneath it, over the accounts
// of 1,000, 10,000 and 100,000 tasks (support/bench_account.h) in a database file as
// the app keeps it: Today, Inbox, Upcoming, the big project as a list and as a board
// (by priority), a label and a saved filter's results, each open in a shown window.
// Each case prints its figure per size, and the size curves at the end: a frame's
// cost must not grow with the account (x = the figure over the same case's at 1,000
// tasks, within 2x).
//
// BM_OneVisibleRowChange/<screen>/<size>: a task shown in the list's viewport is
// renamed through the task controller, as the app does. Each iteration times the
// write until the viewport has painted the changed row: the frame budget is 16 ms.
// Counters per write: the viewport's paint events, the rows those paints covered,
// paints of any widget of the window, and the iterations that took longer than a frame.
//
// BM_SyncDownloadOfUnseenRows/<screen>/<size>: a sync worker on its own thread and its
// own connection applies a download of 1,000 task rows (a new title each; another
// number with KORVANE_BENCH_DOWNLOADED_ROWS), none of which is shown in the viewport,
// and the window takes in its commit as the app does.
// Each iteration runs the event loop until it is idle and counts what the window
// repainted meanwhile, which should be nothing; the time is to the last event.
//
// BM_SyncDownloadToVisibleRowPainted/<screen>/<size>: the same download with one row
// the viewport shows among the 1,000, timed until the viewport has painted it.
// BM_WriteFromElsewhereToVisibleRowPainted/<screen>/<size>: another program retitles a
// task the viewport shows. The window hears of it by its change watcher's timer, reads
// every row again off its thread and paints the row; "longest_turn_ms" is the longest
// turn of the window's event loop meanwhile (a frame is 16 ms).
//
// The two download cases count in their time the worker's write itself (on the worker's connection, kept
// open across downloads as the app's sync worker keeps it); "write_ms" is that part,
// the rest is the window's.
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
#include "support/bench_account.h"
#include "support/bench_budget.h"
#include "support/bench_database_file.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QThread>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace korvane;
using namespace korvane::bench;

namespace {

const QSize kWindow(1280, 800);
constexpr int kDownloadedRows = 1'000;

// The rows a download brings: 1,000, or KORVANE_BENCH_DOWNLOADED_ROWS (a large download
// of 5,000 rows, say).
int downloadedRows()
{
    bool given = false;
    const int rows = qEnvironmentVariableIntValue("KORVANE_BENCH_DOWNLOADED_ROWS", &given);
    return given && rows > 0 ? rows : kDownloadedRows;
}
constexpr qint64 kFrameNs = 16'000'000;

enum class Screen { Today, Inbox, Upcoming, Project, Board, Label, Filter };

const char* nameOf(Screen which)
{
    switch (which) {
    case Screen::Today:
        return "Today";
    case Screen::Inbox:
        return "Inbox";
    case Screen::Upcoming:
        return "Upcoming";
    case Screen::Project:
        return "Project";
    case Screen::Board:
        return "Board";
    case Screen::Label:
        return "Label";
    case Screen::Filter:
        return "Filter";
    }
    return "";
}

// The account's file and the providers over it.
struct BenchApp
{
    explicit BenchApp(int tasks)
        : file(tasks)
    {
        scope.overrideWithValue(databaseProvider, &file.db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        applyAppTheme(AppBrightness::Dark, std::nullopt);
    }

    BenchDatabaseFile file;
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

// Far beyond any opening measured here, even of 100,000 tasks.
constexpr int kOpeningGiveUpMs = 60'000;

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
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < kOpeningGiveUpMs && !(m_list = listOf(which)))
            QApplication::processEvents();
        // Rows arrive, are measured in batches and painted.
        while (opening.elapsed() < kOpeningGiveUpMs && (!m_list || visibleTaskIds().isEmpty())) {
            QApplication::processEvents();
            if (which == Screen::Board)
                m_list = listOf(which); // the first column that shows a task
        }
        // Until the rest of the rows and the opening's own animations (the focus ring
        // fading in) are done: the benchmarks count only what the change repaints.
        settleUntilIdle(600);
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
            return new ProjectDetailScreen(app.scope, {}, BenchAccount::bigProjectId());
        case Screen::Board: {
            DisplayOptions board;
            board.layout = DisplayLayout::Board;
            board.groupBy = DisplayGroupBy::Priority;
            app.scope.read(displayOptionsControllerProvider)->save(QStringLiteral("project:") + BenchAccount::bigProjectId(), board);
            return new ProjectDetailScreen(app.scope, {}, BenchAccount::bigProjectId());
        }
        case Screen::Label:
            return new LabelDetailScreen(app.scope, BenchAccount::labelId(0));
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

std::string caseName(const char* what, Screen which)
{
    return std::string(what) + " " + nameOf(which);
}

// The first task the screen shows whole; empty (and the case skipped) when it shows none.
QString firstShownTask(benchmark::State& state, const OpenScreen& open)
{
    if (!open.list() || open.visibleTaskIds().isEmpty()) {
        state.SkipWithError("the screen shows no task");
        return {};
    }
    return open.visibleTaskIds().first();
}

void BM_OneVisibleRowChange(benchmark::State& state, Screen which)
{
    const int size = int(state.range(0));
    BenchApp app(size);
    OpenScreen open(app, which);
    const QString edited = firstShownTask(state, open);
    if (edited.isEmpty())
        return;
    const TaskEntry task = *app.file.db().taskDao().findById(edited);
    TaskController& tasks = *app.scope.read(taskControllerProvider);
    PaintCounter paints(open.window(), *open.list());
    qint64 paintsTotal = 0;
    qint64 rowsTotal = 0;
    qint64 windowTotal = 0;
    qint64 overFrame = 0;
    std::vector<double> frames;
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
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        if (frame.nsecsElapsed() > kFrameNs)
            ++overFrame;
        state.PauseTiming();
        // Whatever else this write repaints later still counts against it.
        settleUntilIdle(100);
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
    state.counters["budget_ms"] = double(kFrameNs) / 1e6;
    reportSizePoint(state, flatSizePoint(caseName("edit to paint", which), size, median(frames)));
}

// downloadedRows() tasks none of the open screen's viewport shows: most lie outside its list,
// the rest (on long lists) below the rows in view.
QStringList unseenTasks(BenchApp& app, const OpenScreen& open)
{
    const QStringList visible = open.visibleTaskIds(true);
    QStringList ids;
    Statement all(app.file.sync().connection(), QStringLiteral("SELECT id FROM tasks ORDER BY id"));
    const int wanted = downloadedRows();
    while (ids.size() < wanted && all.step()) {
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

// Applies downloads of a set of task rows from a sync worker on its own thread and
// connection, as the app's sync client does: the connection is opened once and kept
// across downloads, as the app's worker keeps it. Each gives every row another title
// of the same length, so each row really changes and none changes its height.
class Downloads
{
public:
    Downloads(BenchApp& app, const QStringList& ids)
        : m_idsJson(QStringLiteral("[\"") + ids.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"))
        , m_rowsSql(downloadedTaskRowsSql())
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        onWorker([this, path = app.file.sync().path(), mailbox = app.file.sync().workerCommits()] {
            m_side = SyncDatabase::openWorker(path, powerSyncSchema(), mailbox);
        });
    }

    ~Downloads()
    {
        onWorker([this] { m_side.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    // Returns once the worker has committed; the window hears of it in its next turns.
    void applyNext(const QString& prefix = {})
    {
        const QString title = prefix + (m_round++ % 2 ? QStringLiteral("Задача с сервера А") : QStringLiteral("Задача с сервера Б"));
        onWorker([&] { m_side->applyDownloadedRowsFrom(QStringLiteral("tasks"), m_rowsSql, {title, m_idsJson}); });
    }

private:
    void onWorker(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QString m_idsJson;
    QString m_rowsSql;
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<SyncDatabase> m_side;
    int m_round = 0;
};

void BM_SyncDownloadOfUnseenRows(benchmark::State& state, Screen which)
{
    const int size = int(state.range(0));
    BenchApp app(size);
    OpenScreen open(app, which);
    if (!open.list()) {
        state.SkipWithError("the screen shows no list");
        return;
    }
    const QStringList ids = unseenTasks(app, open);
    Downloads downloads(app, ids);
    PaintCounter paints(open.window(), *open.list());
    bool told = false;
    QObject::connect(&app.file.db(), &KorvaneDatabase::tablesUpdated, &open.window(), [&] { told = true; });
    // The first download also gives the rows titles of the length the timed ones keep.
    downloads.applyNext();
    settleUntilIdle();
    qint64 paintsTotal = 0;
    qint64 windowTotal = 0;
    std::vector<double> settled;
    std::vector<double> written;
    for (auto _ : state) {
        paints.reset();
        told = false;
        QElapsedTimer clock;
        clock.start();
        downloads.applyNext();
        const double appliedMs = double(clock.nsecsElapsed()) / 1e6;
        written.push_back(appliedMs);
        // Everything the download sets off, however many turns the lists and screens take.
        settled.push_back(appliedMs + settleUntilIdle());
        if (!told)
            state.SkipWithError("the window never heard of the download");
        paintsTotal += paints.viewportPaints;
        windowTotal += paints.windowPaints;
    }
    const double count = double(std::max<qint64>(1, state.iterations()));
    state.counters["viewport_paints"] = double(paintsTotal) / count;
    state.counters["window_paints"] = double(windowTotal) / count;
    state.counters["rows_downloaded"] = double(ids.size());
    state.counters["write_ms"] = median(written);
    reportSizePoint(state, flatSizePoint(caseName("download of unseen rows, to idle", which), size, median(settled)));
}

void BM_SyncDownloadToVisibleRowPainted(benchmark::State& state, Screen which)
{
    const int size = int(state.range(0));
    BenchApp app(size);
    OpenScreen open(app, which);
    const QString shown = firstShownTask(state, open);
    if (shown.isEmpty())
        return;
    QStringList ids = unseenTasks(app, open);
    ids.removeLast();
    ids.prepend(shown);
    Downloads downloads(app, ids);
    PaintCounter paints(open.window(), *open.list());
    // The first download gives the rows titles of the length the timed ones keep.
    downloads.applyNext();
    settleUntilIdle();
    std::vector<double> painted;
    std::vector<double> written;
    for (auto _ : state) {
        paints.reset();
        const QRect row = open.rectOf(shown);
        QElapsedTimer clock;
        clock.start();
        downloads.applyNext();
        written.push_back(double(clock.nsecsElapsed()) / 1e6);
        while (!paints.viewportRegion.intersects(row) && clock.elapsed() < 10'000)
            QApplication::processEvents();
        painted.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        settleUntilIdle(100);
        state.ResumeTiming();
    }
    state.counters["write_ms"] = median(written);
    reportSizePoint(state, flatSizePoint(caseName("download to visible row painted", which), size, median(painted)));
}

void BM_WriteFromElsewhereToVisibleRowPainted(benchmark::State& state, Screen which)
{
    const int size = int(state.range(0));
    BenchApp app(size);
    OpenScreen open(app, which);
    const QString shown = firstShownTask(state, open);
    if (shown.isEmpty())
        return;
    const QString title = app.file.db().taskDao().findById(shown)->title;
    // Another program's connection: its commits name no row to the window.
    const std::unique_ptr<SyncDatabase> elsewhere = SyncDatabase::open(app.file.sync().path(), powerSyncSchema());
    PaintCounter paints(open.window(), *open.list());
    std::vector<double> painted;
    double longestTurn = 0;
    int round = 0;
    for (auto _ : state) {
        paints.reset();
        const QRect row = open.rectOf(shown);
        QElapsedTimer clock;
        clock.start();
        // Same length each time: the row keeps its height and its place.
        Statement write(elsewhere->connection(), QStringLiteral("UPDATE tasks SET title = ?1 WHERE id = ?2"));
        const QString retitled = title + (round++ % 2 ? QStringLiteral(" А") : QStringLiteral(" Б"));
        write.bindAll({retitled, shown});
        write.step();
        while (!paints.viewportRegion.intersects(row) && clock.elapsed() < 10'000) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
        }
        painted.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        settleUntilIdle(100);
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longestTurn;
    reportSizePoint(state, flatSizePoint(caseName("write from elsewhere to visible row painted", which), size, median(painted)));
}

#define KORVANE_LIST_SCREEN_BENCHES(name)                                                                         \
    BENCHMARK_CAPTURE(BM_OneVisibleRowChange, name, Screen::name)                                                \
        ->Apply(accountSizeArgs)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->UseRealTime()                                                                                           \
        ->Iterations(20);                                                                                         \
    BENCHMARK_CAPTURE(BM_SyncDownloadOfUnseenRows, name, Screen::name)                                           \
        ->Apply(accountSizeArgs)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->UseRealTime()                                                                                           \
        ->Iterations(6);                                                                                          \
    BENCHMARK_CAPTURE(BM_SyncDownloadToVisibleRowPainted, name, Screen::name)                                    \
        ->Apply(accountSizeArgs)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->UseRealTime()                                                                                           \
        ->Iterations(6);                                                                                          \
    BENCHMARK_CAPTURE(BM_WriteFromElsewhereToVisibleRowPainted, name, Screen::name)                              \
        ->Apply(accountSizeArgs)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                          \
        ->UseRealTime()                                                                                           \
        ->Iterations(4);

KORVANE_LIST_SCREEN_BENCHES(Today)
KORVANE_LIST_SCREEN_BENCHES(Inbox)
KORVANE_LIST_SCREEN_BENCHES(Upcoming)
KORVANE_LIST_SCREEN_BENCHES(Project)
KORVANE_LIST_SCREEN_BENCHES(Board)
KORVANE_LIST_SCREEN_BENCHES(Label)
KORVANE_LIST_SCREEN_BENCHES(Filter)

} // namespace

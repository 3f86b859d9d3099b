// The task lists: painting a screenful of rows, repainting after a write to one
// task, opening a list, opening the Today, Inbox, Upcoming and big project screens,
// the sidebar's first load, completing a task on each screen, and scrolling the
// upcoming feed 400 days ahead. Each frame figure sits next to painting an empty
// route of the same size in the same run (BM_EmptyRouteFrame): their ratio is the
// figure to watch. The screens read a database file, as the app does (its task rows
// load on a reader of their own); each case has its own file, so completing tasks in
// one leaves the next unchanged, and each opening has a fresh scope, so that it is a
// first one. The sidebar's lists stay open beside, as in the app.
//
// Openings and the sidebar's first load run over the accounts of 1,000, 10,000 and
// 100,000 tasks (support/bench_account.h) and print their size curves at the end: a
// list's first screenful must not wait for the rows it does not show (x = the figure
// over the same case's at 1,000 tasks, within 2x); the sidebar reads its counts off the
// window's thread (its longest turn of the event loop stays within a frame).
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/daos/task_dao.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/board_column.h"
#include "features/tasks/presentation/board_layout.h"
#include "features/projects/application/project_providers.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/display/domain/display_options.h"
#include "features/tasks/presentation/task_row_details.h"
#include "features/task_views/presentation/task_page.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/shell/application/shell_nav_data.h"
#include "database/daos/task_row_mirror.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/navigation/domain/route_table.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/task_views/presentation/task_list_screen.h"
#include "features/task_views/presentation/today_screen.h"
#include "features/task_views/presentation/upcoming_screen.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"
#include "shared/util/local_date_time.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include "features/labels/application/label_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_repository_provider.h"
#include "support/bench_account.h"
#include "support/bench_budget.h"
#include "support/bench_database_file.h"
#include "support/bench_settle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace korvane;
using korvane::bench::BenchAccount;

namespace {

constexpr int kTasks = 10'000;
const QSize kWindow(1280, 800);

// The account of `tasks` tasks in a file of its own.
class BenchData
{
public:
    explicit BenchData(int tasks = kTasks)
        : file(tasks)
    {
        scope.overrideWithValue(databaseProvider, database);
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        sidebar.overrideWithValue(databaseProvider, database);
    }

    // A scope of its own for one opening: nothing an earlier opening read is held.
    std::unique_ptr<ProviderScope> freshScope()
    {
        auto fresh = std::make_unique<ProviderScope>();
        fresh->overrideWithValue(databaseProvider, database);
        fresh->overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        return fresh;
    }

    // A scope of its own for one opening that finds what the app's window holds when
    // a screen first opens there: the lists read from its start (Today's, the overdue
    // tasks, the inbox's), the day they follow, and the sources of the rows' details
    // (projects, label names, subtask counts, members). What the screen reads besides is
    // read afresh, as on its first opening in the app.
    std::unique_ptr<ProviderScope> windowScope()
    {
        auto fresh = freshScope();
        const auto carry = [&](const auto& provider) { fresh->overrideWithValue(provider, sidebar.read(provider)); };
        carry(taskRepositoryProvider);
        carry(taskCalendarDayProvider);
        carry(hideOthersTasksProvider);
        carry(inboxTasksProvider);
        carry(todayTasksProvider);
        carry(overdueTasksProvider);
        carry(projectsProvider);
        carry(taskLabelNamesProvider);
        carry(taskCheckItemCountsProvider);
        carry(allProjectMembersProvider);
        return fresh;
    }

    // Opens the lists the sidebar keeps open in the app, and what the window's rows
    // show besides their tasks (labels, projects, counts), which the app's window holds
    // from its first screen on; waits for them.
    void openSidebarLists()
    {
        const auto inbox = sidebar.read(inboxTasksProvider);
        const auto today = sidebar.read(todayTasksProvider);
        const auto overdue = sidebar.read(overdueTasksProvider);
        windowRowDetails = taskRowDetails(sidebar);
        bench::settle([&] {
            return inbox->value().hasData() && today->value().hasData() && overdue->value().hasData()
                && windowRowDetails->isReady();
        });
    }

    bench::BenchDatabaseFile file;
    KorvaneDatabase* database = &file.db();
    InMemoryNotificationService notifications;
    ProviderScope scope;
    ProviderScope sidebar;
    std::shared_ptr<TaskRowDetails> windowRowDetails;
};

BenchData& data()
{
    static BenchData bench;
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    return bench;
}

void pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// Until the screen's list shows task rows.
void settleRows(TaskPage& page)
{
    bench::settle([&] { return !page.list()->listModel().taskIds().isEmpty(); });
}

// Until a long list has measured all its rows (a batch per event-loop turn).
void settleLayout()
{
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents();
}

QImage frame(QWidget& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);
    return image;
}

QList<TaskListRow> rows(int count)
{
    QList<TaskListRow> made;
    made.reserve(count);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        TaskEntry task;
        task.id = QStringLiteral("t%1").arg(i);
        task.title = QStringLiteral("Задача номер %1: подготовить материалы к встрече").arg(i);
        task.priority = 1 + i % 4;
        task.dueDate = localDateTime(today.addDays(i % 9 - 2), i % 3 == 0 ? QTime(9, 30) : QTime(0, 0));
        task.updatedAt = QDateTime::currentDateTime();
        TaskListRow row = TaskListRow::forTask(task);
        if (i % 4 == 0)
            row.labelNames = {QStringLiteral("работа"), QStringLiteral("срочно")};
        row.projectName = QStringLiteral("Проект %1").arg(i % 20);
        made << row;
    }
    return made;
}

struct ListWindow
{
    QWidget window;
    TaskListView* list;
    ListWindow()
    {
        window.resize(kWindow);
        list = new TaskListView(taskViewEnvironment(data().scope), &window);
        list->setGeometry(QRect(QPoint(), kWindow));
        window.show();
    }
};

void BM_EmptyRouteFrame(benchmark::State& state)
{
    QWidget window;
    window.resize(kWindow);
    window.show();
    pump();
    for (auto _ : state)
        benchmark::DoNotOptimize(frame(window));
}
BENCHMARK(BM_EmptyRouteFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scrolling: one screenful of rows painted at a new position each time.
void BM_PaintScreenfulOf10000(benchmark::State& state)
{
    ListWindow view;
    view.list->setRows(rows(kTasks));
    settleLayout();
    int step = 0;
    for (auto _ : state) {
        view.list->verticalScrollBar()->setValue((step++ * 997) % view.list->verticalScrollBar()->maximum());
        benchmark::DoNotOptimize(frame(view.window));
    }
}
BENCHMARK(BM_PaintScreenfulOf10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A write to one task: the model's update plus repainting that row.
void BM_RepaintOneChangedRow(benchmark::State& state)
{
    ListWindow view;
    QList<TaskListRow> shown = rows(kTasks);
    view.list->setRows(shown);
    settleLayout();
    int flip = 0;
    for (auto _ : state) {
        shown[3].task.title = QStringLiteral("Изменённая задача %1").arg(flip++);
        view.list->setRows(shown);
        const QRect rect = view.list->visualRect(view.list->model()->index(3, 0));
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        view.list->viewport()->render(&image, QPoint(), QRegion(rect));
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_RepaintOneChangedRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a list: rows handed over to the first painted frame.
void BM_OpenListOf10000(benchmark::State& state)
{
    const QList<TaskListRow> shown = rows(kTasks);
    for (auto _ : state) {
        ListWindow view;
        view.list->setRows(shown);
        benchmark::DoNotOptimize(frame(view.window));
        state.PauseTiming();
        view.list->setRows({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListOf10000)->Unit(benchmark::kMillisecond)->UseRealTime();

using Factory = QWidget* (*)(ProviderScope&, const RouteMatch&);

QWidget* createBigProjectScreen(ProviderScope& scope, const RouteMatch&)
{
    return new ProjectDetailScreen(scope, {}, BenchAccount::bigProjectId());
}

// Whether the screen's list (or a column of the project's board) shows task rows.
bool showsRows(QWidget* screen)
{
    if (auto* project = qobject_cast<ProjectDetailScreen*>(screen)) {
        if (project->taskList())
            return project->taskList()->listModel().rowCount() > 0 && !project->taskList()->listModel().taskIds().isEmpty();
        const auto columns = project->findChildren<BoardColumn*>();
        return std::any_of(columns.cbegin(), columns.cend(),
                           [](BoardColumn* column) { return column->list()->listModel().rowCount() > 0; });
    }
    return !static_cast<TaskPage*>(screen)->list()->listModel().taskIds().isEmpty();
}

// The longest turn of the window's event loop while the project's board adds the rest
// of its columns' rows below their first screenful, until its live list has answered
// and the board has filled after that too, in ms.
double longestBoardFillTurn(ProviderScope& scope, BoardLayout& board)
{
    const auto tasks = projectTasksProvider.watch(scope, BenchAccount::bigProjectId());
    double longest = 0;
    QElapsedTimer turn;
    const QDeadlineTimer bound(5'000);
    while (!bound.hasExpired() && (board.isFilling() || !tasks->value().hasData())) {
        turn.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// The longest turn of the window's event loop while a long list adds the rest of its
// rows below its first screenful, in ms (none for a screen that fills no list); for
// Upcoming, until its whole feed is built behind its first days. The
// project's page shows a first screenful read from the rows in memory before its live
// list answers, and fills its list after that answer: its turns count until it has.
// A board counts until its columns have filled after that answer.
// Today and the inbox count until their lists have answered and filled.
double longestFillTurn(ProviderScope& scope, QWidget* screen)
{
    if (auto* upcoming = qobject_cast<UpcomingScreen*>(screen)) {
        double longest = 0;
        QElapsedTimer turn;
        const QDeadlineTimer bound(20'000);
        while (!bound.hasExpired() && upcoming->isFilling()) {
            turn.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
        }
        return longest;
    }
    auto* project = qobject_cast<ProjectDetailScreen*>(screen);
    auto* page = qobject_cast<TaskPage*>(screen);
    if (auto* board = project ? project->findChild<BoardLayout*>() : nullptr)
        return longestBoardFillTurn(scope, *board);
    const auto list = [&]() -> TaskListView* { return project ? project->taskList() : page ? page->list() : nullptr; };
    if (!list())
        return 0;
    // Today and the inbox show their first rows read ahead before their lists answer:
    // their turns count until they have.
    const bool today = qobject_cast<TodayScreen*>(screen);
    const bool inbox = qobject_cast<TaskListScreen*>(screen);
    const auto listsIn = [&] {
        if (today)
            return scope.read(todayTasksProvider)->value().hasData() && scope.read(overdueTasksProvider)->value().hasData();
        return !inbox || taskListProvider.watch(scope, TaskListQuery{TaskListScope::Inbox, std::nullopt})->value().hasData();
    };
    double longest = 0;
    QElapsedTimer turn;
    const QDeadlineTimer bound(project ? 5'000 : 20'000);
    bool filled = !project && listsIn();
    while (!bound.hasExpired() && list() && (list()->isFilling() || !filled)) {
        filled = filled || (project ? list()->isFilling() : listsIn());
        turn.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// Where each opening's screen reads: a scope that holds nothing, or one that holds
// what the app's window holds when the screen first opens there (BenchData::windowScope).
enum class OpeningScope { Fresh, InTheWindow };

// From creating the route's screen to its first painted frame with rows, in a fresh
// scope each time, over the account of this case's size in a file of its own; apart
// from it, the longest turn while the rest of a long list is added.
void openScreen(benchmark::State& state, const char* name, Factory factory,
                const std::function<void(BenchData&)>& prepare = {}, OpeningScope opening = OpeningScope::Fresh)
{
    const int size = int(state.range(0));
    BenchData bench(size);
    if (prepare)
        prepare(bench);
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    bench.openSidebarLists();
    std::vector<double> fillTurns;
    // From creating the screen to its first frame with rows, in ms.
    const auto openOnce = [&](ProviderScope& scope) {
        QElapsedTimer clock;
        clock.start();
        QWidget window;
        window.resize(kWindow);
        QWidget* screen = factory(scope, RouteMatch{});
        screen->setParent(&window);
        screen->setGeometry(QRect(QPoint(), kWindow));
        window.show();
        bench::settle([&] { return showsRows(screen); });
        benchmark::DoNotOptimize(frame(window));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        fillTurns.push_back(longestFillTurn(scope, screen));
        delete screen;
        pump();
        return ms;
    };
    // Once untimed: the process's first screen of a kind loads its fonts and styles.
    const auto scopeForOpening = [&] { return opening == OpeningScope::Fresh ? bench.freshScope() : bench.windowScope(); };
    openOnce(*scopeForOpening());
    std::vector<double> opened;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProviderScope> scope = scopeForOpening();
        state.ResumeTiming();
        opened.push_back(openOnce(*scope));
    }
    state.counters["budget_ms"] = 33;
    bench::reportSizePoint(state, bench::flatSizePoint(std::string("open ") + name + " to its rows painted", size,
                                                       bench::median(opened)));
    if (*std::max_element(fillTurns.begin(), fillTurns.end()) > 0)
        bench::reportSizePoint(state, bench::SizePoint{std::string("open ") + name + ", longest turn adding the rest", size,
                                                       bench::median(fillTurns), "ms", 16.0, "frame", 1.0});
}

void BM_OpenToday(benchmark::State& state) { openScreen(state, "Today", &createTodayScreen); }
void BM_OpenInbox(benchmark::State& state) { openScreen(state, "Inbox", &createInboxScreen); }
// Upcoming opens in the window that holds the overdue tasks and the rows' details, as in
// the app (it is never the first screen); its own upcoming list is read afresh.
void BM_OpenUpcoming(benchmark::State& state)
{
    openScreen(state, "Upcoming", &createUpcomingScreen, {}, OpeningScope::InTheWindow);
}
void BM_OpenBigProject(benchmark::State& state) { openScreen(state, "the big project", &createBigProjectScreen); }
// The big project as a board of the given options (their layout made the board's).
// A board by label or filtered by one opens in the window, which holds every task's
// label names from its first screen on: in a scope of its own its first frame would
// wait for them, not for its rows.
void openBigProjectBoard(benchmark::State& state, const char* name, DisplayOptions board)
{
    board.layout = DisplayLayout::Board;
    const bool readsLabels = board.groupBy == DisplayGroupBy::Label || board.labelFilter;
    openScreen(
        state, name, &createBigProjectScreen,
        [board](BenchData& bench) {
            bench.scope.read(displayOptionsControllerProvider)
                ->save(QStringLiteral("project:") + BenchAccount::bigProjectId(), board);
        },
        readsLabels ? OpeningScope::InTheWindow : OpeningScope::Fresh);
}

DisplayOptions boardOptions(DisplayGroupBy groupBy, DisplaySortBy sortBy,
                           std::optional<QString> labelFilter = std::nullopt)
{
    DisplayOptions options;
    options.groupBy = groupBy;
    options.sortBy = sortBy;
    options.labelFilter = std::move(labelFilter);
    return options;
}

// The same project as a board by priority.
void BM_OpenBigProjectBoard(benchmark::State& state)
{
    openBigProjectBoard(state, "the big project's board", boardOptions(DisplayGroupBy::Priority, DisplaySortBy::Manual));
}
// The board's other options (below): a task of two labels stands in two columns; the
// orders by a date and by the title; a filter on a label, by priority and by day (its
// columns the days its tasks fall on: more of them the more tasks).
void BM_OpenBigProjectBoardWith(benchmark::State& state, const char* name, DisplayOptions options)
{
    openBigProjectBoard(state, name, std::move(options));
}

void accountSizeArgs(benchmark::internal::Benchmark* target)
{
    bench::accountSizeArgs(target);
    target->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}
BENCHMARK(BM_OpenToday)->Apply(accountSizeArgs);
BENCHMARK(BM_OpenInbox)->Apply(accountSizeArgs);
BENCHMARK(BM_OpenUpcoming)->Apply(accountSizeArgs);
BENCHMARK(BM_OpenBigProject)->Apply(accountSizeArgs);
BENCHMARK(BM_OpenBigProjectBoard)->Apply(accountSizeArgs);
const QString kFilteredLabel = QStringLiteral("метка-7");
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, ByLabel, "the board by label",
                  boardOptions(DisplayGroupBy::Label, DisplaySortBy::Manual))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, SortedByDueDate, "the board sorted by due date",
                  boardOptions(DisplayGroupBy::Priority, DisplaySortBy::DueDate))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, SortedByTitle, "the board sorted by title",
                  boardOptions(DisplayGroupBy::Priority, DisplaySortBy::Name))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, SortedByCreation, "the board by label sorted by creation",
                  boardOptions(DisplayGroupBy::Label, DisplaySortBy::CreatedAt))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, SmartOrder, "the board in the smart order",
                  boardOptions(DisplayGroupBy::Priority, DisplaySortBy::Smart))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, FilteredByLabel, "the board filtered by a label",
                  boardOptions(DisplayGroupBy::Priority, DisplaySortBy::Manual, kFilteredLabel))
    ->Apply(accountSizeArgs);
BENCHMARK_CAPTURE(BM_OpenBigProjectBoardWith, FilteredByLabelByDay, "the board filtered by a label, by day",
                  boardOptions(DisplayGroupBy::DueDate, DisplaySortBy::Manual, kFilteredLabel))
    ->Apply(accountSizeArgs);

// The sidebar's first load as at the app's start: the task rows' first read begun in
// the background (as the app begins it), then the sidebar's counts and lists in a
// fresh scope (the counts read an index meanwhile; Today's lists are the Today
// screen's and measured with it);
// from making them to every count shown, and the longest turn of the window's event
// loop meanwhile (the reading must not hold the window).
void BM_SidebarFirstLoad(benchmark::State& state)
{
    const int size = int(state.range(0));
    BenchData bench(size);
    std::vector<double> settled;
    std::vector<double> longestTurn;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProviderScope> scope = bench.freshScope();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        double longest = 0;
        {
            QElapsedTimer turn;
            turn.start();
            const std::shared_ptr<TaskRowMirror> rows = bench.database->taskDao().rowMirror();
            rows->loadInBackground();
            ShellNavData nav(*scope, BenchAccount::userId());
            longest = double(turn.nsecsElapsed()) / 1e6;
            while (!nav.hasSettled()) {
                turn.restart();
                QCoreApplication::processEvents();
                longest = std::max(longest, double(turn.nsecsElapsed()) / 1e6);
            }
            settled.push_back(double(clock.nsecsElapsed()) / 1e6);
            state.PauseTiming();
            // The first read must be over before its rows go.
            bench::settle([&] { return !rows->isLoading(); });
        }
        longestTurn.push_back(longest);
        pump();
        state.ResumeTiming();
    }
    bench::reportSizePoint(state, bench::SizePoint{"sidebar first load, counts shown", size, bench::median(settled),
                                                   "ms", 1000.0, "budget", 1.0});
    bench::reportSizePoint(state, bench::SizePoint{"sidebar first load, longest turn of the window", size,
                                                   bench::median(longestTurn), "ms", 16.0, "frame", 1.0});
}
BENCHMARK(BM_SidebarFirstLoad)->Apply(accountSizeArgs);

// From completing the first task of a screen until its list no longer shows it, and
// the updated frame (undone untimed), over a file of this case's own.
void completeOn(benchmark::State& state, Factory factory)
{
    BenchData bench;
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    bench.openSidebarLists();
    QWidget window;
    window.resize(kWindow);
    auto* screen = static_cast<TaskPage*>(factory(bench.scope, RouteMatch{}));
    screen->setParent(&window);
    screen->setGeometry(QRect(QPoint(), kWindow));
    window.show();
    settleRows(*screen);
    for (auto _ : state) {
        const QStringList ids = screen->list()->listModel().taskIds();
        if (ids.isEmpty()) {
            state.SkipWithError("no task shown");
            break;
        }
        const TaskEntry task = *bench.database->taskDao().findById(ids.first());
        screen->environment().actionsFor(screen).completeWithUndo(task, true);
        bench::settle([&] { return !screen->list()->listModel().taskIds().contains(task.id); });
        benchmark::DoNotOptimize(frame(window));
        state.PauseTiming();
        screen->environment().controller().setCompleted(task.id, false);
        if (task.dueDate)
            screen->environment().controller().setDueDate(task.id, task.dueDate);
        bench::settle([&] { return screen->list()->listModel().taskIds().contains(task.id); });
        state.ResumeTiming();
    }
    delete screen;
}

void BM_CompleteOnToday(benchmark::State& state) { completeOn(state, &createTodayScreen); }
void BM_CompleteOnInbox(benchmark::State& state) { completeOn(state, &createInboxScreen); }
void BM_CompleteOnUpcoming(benchmark::State& state) { completeOn(state, &createUpcomingScreen); }
BENCHMARK(BM_CompleteOnToday)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompleteOnInbox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompleteOnUpcoming)->Unit(benchmark::kMillisecond)->UseRealTime();

// The feed from today to the day 400 days ahead and back, one painted frame each.
void BM_ScrollUpcomingTo400Days(benchmark::State& state)
{
    BenchData bench;
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QWidget window;
    window.resize(kWindow);
    auto* screen = static_cast<UpcomingScreen*>(createUpcomingScreen(bench.scope, RouteMatch{}));
    screen->setParent(&window);
    screen->setGeometry(QRect(QPoint(), kWindow));
    window.show();
    settleLayout();
    const QDate today = QDate::currentDate();
    bool far = false;
    for (auto _ : state) {
        far = !far;
        screen->selectDay(far ? today.addDays(400) : today);
        pump();
        benchmark::DoNotOptimize(frame(window));
    }
    delete screen;
}
BENCHMARK(BM_ScrollUpcomingTo400Days)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// The model's share of a one-task write: the diff of 10,000 rows.
void BM_ModelDiffOneChangedRow(benchmark::State& state)
{
    TaskListModel model;
    QList<TaskListRow> shown = rows(kTasks);
    model.setRows(shown);
    int flip = 0;
    for (auto _ : state) {
        shown[3].task.title = QStringLiteral("Изменённая задача %1").arg(flip++);
        model.setRows(shown);
    }
}
BENCHMARK(BM_ModelDiffOneChangedRow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

void BM_ViewSetRowsOneChanged(benchmark::State& state)
{
    ListWindow view;
    QList<TaskListRow> shown = rows(kTasks);
    view.list->setRows(shown);
    pump();
    int flip = 0;
    for (auto _ : state) {
        shown[3].task.title = QStringLiteral("Изменённая задача %1").arg(flip++);
        view.list->setRows(shown);
    }
}
BENCHMARK(BM_ViewSetRowsOneChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/presentation/task_card_painter.h"

namespace {

void BM_MeasureOneRow(benchmark::State& state)
{
    data();
    const QList<TaskListRow> shown = rows(100);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(TaskCardPainter::height(shown.at(i++ % 100), 1200, false));
}
BENCHMARK(BM_MeasureOneRow)->Unit(benchmark::kMicrosecond);

void BM_ChipsOfOneRow(benchmark::State& state)
{
    const QList<TaskListRow> shown = rows(100);
    int i = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        const TaskListRow& row = shown.at(i++ % 100);
        benchmark::DoNotOptimize(taskCardChips(TaskRowFacts{row.task.entry(), row.projectName, row.labelNames, 0, 0, std::nullopt}, now));
    }
}
BENCHMARK(BM_ChipsOfOneRow)->Unit(benchmark::kMicrosecond);

} // namespace

// What holds the memory the app grows by per task, over the accounts of 10,000 and
// 100,000 tasks (support/bench_account.h): the heap in use (malloc's count, so SQLite's
// page cache counts too) after each part the app loads at its start and soon after,
// in the order it loads them, each part's growth printed in bytes per task. A guide
// for cutting memory, not a budget: the budget is app_start_ui_bench's.
#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "features/navigation/domain/route_table.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/task_views/presentation/task_page.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_theme.h"
#include "support/bench_account.h"
#include "support/bench_database_file.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace korvane;
using korvane::bench::BenchAccount;

namespace {

double heapInUse()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

// One part of the app, loaded and kept until the case ends.
struct Part
{
    std::string name;
    std::function<void()> load;
};

void BM_MemoryByHolder(benchmark::State& state)
{
    const int size = int(state.range(0));
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    for (auto _ : state) {
        const double empty = heapInUse();
        auto file = std::make_unique<bench::BenchDatabaseFile>(size);
        InMemoryNotificationService notifications;
        ProviderScope scope;
        scope.overrideWithValue(databaseProvider, &file->db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
        std::shared_ptr<TaskRowMirror> rows;
        std::unique_ptr<ShellNavData> nav;
        std::shared_ptr<VisibleTaskIndex> index;
        QWidget window;
        window.resize(1280, 800);
        window.show();
        std::vector<QWidget*> screens;
        TaskPage* today = nullptr;
        const auto showScreen = [&](QWidget* screen, const std::function<TaskListView*()>& list) {
            screen->setParent(&window);
            screen->setGeometry(window.rect());
            screen->show();
            screens.push_back(screen);
            bench::settle([&] { return list() && !list()->listModel().taskIds().isEmpty(); });
            bench::settleUntilIdle(300);
        };
        const std::vector<Part> parts{
            {"the file opened (connections, caches)", [] {}},
            {"task rows in memory (row mirror)", [&] {
                 rows = file->db().taskDao().rowMirror();
                 rows->catchUp();
                 // The app reads the rows on a connection of its own and lets its
                 // pages go; here they were read on the file's connection.
                 file->db().connection().releaseCachedPages();
             }},
            {"sidebar lists and counts", [&] {
                 nav = std::make_unique<ShellNavData>(scope, BenchAccount::userId());
                 bench::settle([&] { return nav->hasSettled(); });
             }},
            {"Today screen", [&] {
                 today = static_cast<TaskPage*>(createTodayScreen(scope, RouteMatch{}));
                 showScreen(today, [today] { return today->list(); });
             }},
            {"index of visible tasks (search, filters)", [&] {
                 index = visibleTaskIndexProvider.watch(scope);
                 bench::settle([&] { return index->isReady(); });
             }},
            {"Inbox screen", [&] {
                 auto* inbox = static_cast<TaskPage*>(createInboxScreen(scope, RouteMatch{}));
                 showScreen(inbox, [inbox] { return inbox->list(); });
             }},
            {"the big project's screen", [&] {
                 auto* project = new ProjectDetailScreen(scope, {}, BenchAccount::bigProjectId());
                 showScreen(project, [project] { return project->taskList(); });
             }},
            // A change of one row costs that row: no list shown copies itself whole.
            {"one task of Today renamed (every screen open)", [&] {
                 const QString id = today->list()->listModel().taskIds().constFirst();
                 file->db().taskDao().updateTaskDetails(id, {.title = QStringLiteral("Переименована")});
                 bench::settleUntilIdle(300);
             }},
        };
        std::printf("\n== heap by holder, %d tasks (bytes per task)\n", size);
        double before = empty;
        for (const Part& part : parts) {
            part.load();
            const double after = heapInUse();
            std::printf("%-46s %8.0f B/task  %8.1f MiB\n", part.name.c_str(), (after - before) / size,
                        (after - before) / 1048576.0);
            state.counters[part.name] = (after - before) / size;
            before = after;
        }
        std::printf("%-46s %8.0f B/task  %8.1f MiB\n", "all", (before - empty) / size, (before - empty) / 1048576.0);
        std::fflush(stdout);
        for (QWidget* screen : screens)
            delete screen;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MemoryByHolder)->ArgName("tasks")->Arg(1'000)->Arg(10'000)->Arg(100'000)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

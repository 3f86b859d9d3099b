// A project of 5,000 tasks in 20 sections, in a database file as the app keeps it:
// opening its screen to the first painted frame that shows its task rows, beside a
// bare QListView painting the same 5,000 titles (the reference); and one task write
// while the screen (its list and progress card) watches.
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/projects/presentation/project_dashboard_card.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_list_providers.h"
#include "database/database_providers.h"
#include "shared/theme/app_theme.h"

#include "support/bench_budget.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include <functional>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kTasks = 5'000;
constexpr int kSections = 20;
const QString kProjectId = QStringLiteral("bench-project");

class ProjectFile
{
public:
    ProjectFile()
    {
        m_scope.overrideWithValue(databaseProvider, &m_db);
        m_scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&m_notifications));
        applyAppTheme(AppBrightness::Dark, std::nullopt);
        m_db.transaction([&] {
            m_db.insert(m_db.projects(), ProjectsCompanion::insert(kProjectId, QStringLiteral("Большой проект")));
            QStringList sections;
            for (int s = 0; s < kSections; ++s) {
                const QString id = newUuid();
                SectionsCompanion row = SectionsCompanion::insert(id, kProjectId, QStringLiteral("Раздел %1").arg(s + 1));
                row.sortOrder = s;
                m_db.insert(m_db.sections(), row);
                sections.append(id);
            }
            const QDateTime now = QDateTime::currentDateTime();
            for (int i = 0; i < kTasks; ++i) {
                const QString id = newUuid();
                TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача номер %1").arg(i));
                task.projectId = Value<QString>(std::optional<QString>(kProjectId));
                task.sectionId = Value<QString>(std::optional<QString>(sections[i % kSections]));
                task.priority = qint64(1 + i % 4);
                task.isCompleted = i % 5 == 0;
                if (i % 3 != 0)
                    task.dueDate = Value<QDateTime>(std::optional<QDateTime>(now.addDays(i % 40 - 20)));
                m_db.insert(m_db.tasks(), task);
                if (i == 1)
                    m_editedTaskId = id;
            }
        });
    }

    ProviderScope& scope() { return m_scope; }
    // A scope of its own for one opening, so that no value an earlier opening read
    // is still held: each opening is a first one.
    std::unique_ptr<ProviderScope> freshScope()
    {
        auto scope = std::make_unique<ProviderScope>();
        scope->overrideWithValue(databaseProvider, &m_db);
        scope->overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&m_notifications));
        return scope;
    }
    const QString& editedTaskId() const { return m_editedTaskId; }
    QStringList titles()
    {
        QStringList titles;
        for (const TaskEntry& task : m_db.taskDao().projectTasks(kProjectId, true))
            titles << task.title;
        return titles;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SyncDatabase> m_sync = SyncDatabase::open(m_dir.filePath(QStringLiteral("project.sqlite")), powerSyncSchema());
    QueryConnection m_connection{*m_sync};
    KorvaneDatabase m_db{m_connection};
    InMemoryNotificationService m_notifications;
    ProviderScope m_scope;
    QString m_editedTaskId;
};

ProjectFile& projectFile()
{
    static ProjectFile file;
    return file;
}

// Task rows the project's list shows.
int taskRows(const ProjectDetailScreen& screen)
{
    if (!screen.taskList())
        return 0;
    int tasks = 0;
    for (const TaskListRow& row : screen.taskList()->listModel().rows())
        tasks += row.kind == TaskListRow::Kind::Task ? 1 : 0;
    return tasks;
}

// Opens the project screen in a fresh scope (`prepare` readies it first, untimed),
// waits until its list holds the task rows, and grabs the frame (layout and paint of
// everything it shows), once per iteration.
void openProjectToFirstFrame(benchmark::State& state, ProjectFile& file,
                             const std::function<void(ProviderScope&)>& prepare = {})
{
    bench::BudgetClock clock;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ProviderScope> scope = file.freshScope();
        if (prepare)
            prepare(*scope);
        state.ResumeTiming();
        clock.start();
        QWidget window;
        window.resize(1280, 800);
        auto* screen = new ProjectDetailScreen(*scope, {}, kProjectId, &window);
        screen->resize(window.size());
        window.show();
        bench::settle([&] { return taskRows(*screen) > 0; });
        const QImage frame = window.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        clock.stop();
        state.PauseTiming();
        shown = taskRows(*screen);
        window.hide();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["task_rows"] = shown;
    clock.reportBudget(state, 33.0, "bare_list");
}

// The reference: a bare QListView showing the same 5,000 titles, to its first frame.
void BM_BareListOfTheProjectTitles(benchmark::State& state)
{
    const QStringList titles = projectFile().titles();
    bench::BudgetClock clock;
    for (auto _ : state) {
        clock.start();
        QListView view;
        view.setUniformItemSizes(true); // as a long plain list would be set up
        view.resize(1280, 800);
        QStringListModel model(titles);
        view.setModel(&model);
        view.show();
        const QImage frame = view.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        clock.stop();
    }
    clock.reportReference(state, "bare_list");
}
BENCHMARK(BM_BareListOfTheProjectTitles)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenProjectScreenToFirstFrame(benchmark::State& state)
{
    ProjectFile& file = projectFile();
    openProjectToFirstFrame(state, file);
}
BENCHMARK(BM_OpenProjectScreenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

// The same while the lists the running app's sidebar watches are open (they keep the
// in-memory copy of the task rows that the first frame can then be built from).
void BM_OpenProjectScreenWithSidebarListsOpen(benchmark::State& state)
{
    openProjectToFirstFrame(state, projectFile(), [](ProviderScope& scope) {
        const auto inbox = scope.read(inboxTasksProvider);
        const auto today = scope.read(todayTasksProvider);
        bench::settle([&] { return inbox->value().hasData() && today->value().hasData(); });
    });
}
BENCHMARK(BM_OpenProjectScreenWithSidebarListsOpen)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteWithDashboardAndListWatched(benchmark::State& state)
{
    ProjectFile& file = projectFile();
    QWidget window;
    window.resize(1280, 800);
    auto* screen = new ProjectDetailScreen(file.scope(), {}, kProjectId, &window);
    screen->resize(window.size());
    window.show();
    QApplication::processEvents();
    const TaskListModel* model = &screen->taskList()->listModel();
    auto* dashboard = screen->findChild<ProjectDashboardCard*>();
    TaskController& tasks = *file.scope().read(taskControllerProvider);
    // Let every watched value arrive before timing.
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        const QString title = QStringLiteral("Переименована %1").arg(++round);
        tasks.updateTask(file.editedTaskId(), title, TaskPriority::P2);
        // Until the list shows the new title and the card has recounted.
        bool shown = false;
        while (!shown) {
            QApplication::processEvents();
            for (const TaskListRow& row : model->rows()) {
                if (row.kind == TaskListRow::Kind::Task && row.task.id == file.editedTaskId()) {
                    shown = row.task.title == title;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(dashboard->countItems());
    }
}
BENCHMARK(BM_WriteWithDashboardAndListWatched)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same write with nothing watching, for comparison.
void BM_WriteAlone(benchmark::State& state)
{
    ProjectFile& file = projectFile();
    TaskController& tasks = *file.scope().read(taskControllerProvider);
    int round = 0;
    for (auto _ : state) {
        tasks.updateTask(file.editedTaskId(), QStringLiteral("Одна %1").arg(++round), TaskPriority::P2);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WriteAlone)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

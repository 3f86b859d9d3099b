// A project of 5,000 tasks in 20 sections: opening its screen to the first painted
// frame, and one task write while the screen (its list and progress card) watches.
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

#include <QApplication>
#include <QImage>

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
    const QString& editedTaskId() const { return m_editedTaskId; }

private:
    std::unique_ptr<SyncDatabase> m_sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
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

// Opens the project screen and grabs its first frame (layout and paint of everything it
// shows) once per iteration.
void openProjectToFirstFrame(benchmark::State& state, ProjectFile& file)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        auto* screen = new ProjectDetailScreen(file.scope(), {}, kProjectId, &window);
        screen->resize(window.size());
        window.show();
        const QImage frame = window.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (!screen->taskList() || screen->taskList()->listModel().rowCount() < kSections)
            state.SkipWithError("the first frame showed no task list");
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenProjectScreenToFirstFrame(benchmark::State& state)
{
    ProjectFile& file = projectFile();
    openProjectToFirstFrame(state, file);
}
BENCHMARK(BM_OpenProjectScreenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same while the lists the running app's sidebar watches are open (they keep the
// in-memory copy of the task rows that the first frame can then be built from).
void BM_OpenProjectScreenWithSidebarListsOpen(benchmark::State& state)
{
    ProjectFile& file = projectFile();
    const auto inbox = file.scope().read(inboxTasksProvider);
    const auto today = file.scope().read(todayTasksProvider);
    for (int i = 0; i < 50 && (inbox->value().isLoading() || today->value().isLoading()); ++i)
        QApplication::processEvents();
    openProjectToFirstFrame(state, file);
}
BENCHMARK(BM_OpenProjectScreenWithSidebarListsOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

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

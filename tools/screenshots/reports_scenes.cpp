/*
 * Registers scenes for the reports screen, each on a whole app built over its own in-memory
 * database. ReportsPreview seeds that database with completed tasks and a hand-written activity
 * log, starts the app at the given route and takes over the content of its window. The scene
 * helpers put such a preview on the stage and let the event loop run, so that the screen exists
 * before a scene changes filters, switches tabs or opens pickers and details. The current user is
 * shared by the whole program, so the preview sets it when built and clears it when destroyed.
 */
#include "reports_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/app_window.h"
#include "app/shell_sample_data.h"
#include "features/navigation/application/app_router.h"
#include "database/daos/activity_log_dao.h"
#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/current_user.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/reports/application/stats_range.h"
#include "features/reports/presentation/activity_filters.h"
#include "features/reports/presentation/productivity_stats_view.h"
#include "features/reports/presentation/reports_screen.h"
#include "features/reports/presentation/reports_tab_bar.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"
#include "shared/util/ordered_json_object.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>
#include <QVBoxLayout>

namespace korvane {

namespace {

// These ids are named objects, not literals in place, because the feed table below stores pointers
// to them. They must outlive that table, which being at file level ensures.
const QString kMe = QStringLiteral("preview-user");
const QString kAnna = QStringLiteral("user-anna");
const QString kIvan = QStringLiteral("user-ivan");
const QString kOleg = QStringLiteral("user-oleg");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Inserts straight into the log table, so that the row can carry a chosen time in the past and a
// chosen user. The payload is stored as given and has to be complete JSON text.
void logAt(KorvaneDatabase& db, const QString& type, const QString& payload, const std::optional<QString>& taskId,
           const std::optional<QString>& projectId, const QString& userId, const QDateTime& at)
{
    ActivityLogCompanion row = ActivityLogCompanion::insert(newId(), type, payload);
    row.taskId = Value<QString>(taskId);
    row.projectId = Value<QString>(projectId);
    row.userId = Value<QString>(userId);
    row.createdAt = Value<QDateTime>(at);
    db.insert(db.activityLog(), row);
}

// Joins the JSON by hand: title and extra go in unchanged, so the title must need no escaping, and
// extra must be empty or start with a comma. Title "A" with extra ,"field":"labels" gives
// {"title":"A","field":"labels"}.
QString titled(const QString& title, const QString& extra = {})
{
    return QStringLiteral("{\"title\":\"") + title + QStringLiteral("\"") + extra + QStringLiteral("}");
}

// A month of work by the user and two colleagues, and a year of completions.
void seedReports(KorvaneDatabase& db, const QDateTime& now)
{
    // The returned ids of the sample's work and home projects are used below to spread the new
    // tasks and log entries over both.
    const ShellSampleData sample = insertShellSampleData(db, kMe, now);
    db.profileDao().upsertProfile(kMe, ProfileFields{QStringLiteral("anna@example.ru"), QStringLiteral("Анна Соколова")});
    db.profileDao().upsertProfile(kAnna, ProfileFields{QStringLiteral("a.petrova@example.ru"), QStringLiteral("Анна Петрова")});
    db.profileDao().upsertProfile(kIvan, ProfileFields{QStringLiteral("ivan@example.ru"), QStringLiteral("Иван Смирнов")});
    // Unlike the three people above, this colleague gets only a member profile here, so the two
    // sources of names are both in use.
    db.membersDao().upsertMemberProfile(kOleg, MemberProfileFields{QStringLiteral("oleg@example.ru"), QStringLiteral("Олег")});

    const QDate today = now.date();
    struct Sample
    {
        const char* title;
        bool work;
    };
    const Sample titles[] = {
        {"Согласовать бюджет на квартал", true}, {"Отправить счёт клиенту", true},  {"Обновить презентацию", true},
        {"Записаться к стоматологу", false},      {"Купить продукты на неделю", false}, {"Созвон с дизайнером", true},
        {"Починить кран на кухне", false},        {"Подготовить отчёт", true},         {"Забрать посылку", false},
        {"Проверить договор аренды", true},       {"Полить цветы", false},             {"Разобрать почту", true},
    };
    // The fixed seed makes repeated runs draw the same sequence. The completions still move with
    // the current day, since the numbers are used as distances back from it.
    QRandomGenerator random(42);
    for (int i = 0; i < 240; ++i) {
        const Sample& sample_ = titles[i % std::size(titles)];
        // The first 12 tasks use each title once and fill the latest days evenly: 0 to 3 fall on
        // today, 4 to 7 on yesterday and 8 to 11 on the day before. The other 228 land anywhere
        // from 0 to 359 days back, at hours from 8 to 19.
        const int daysAgo = i < 12 ? i / 4 : static_cast<int>(random.bounded(360));
        const QDateTime done = localDateTime(today.addDays(-daysAgo), QTime(8 + random.bounded(12), random.bounded(60)));
        TasksCompanion task = TasksCompanion::insert(newId(), QString::fromUtf8(sample_.title));
        // Work titles go to the work project. The rest have none when i divides by 3, and
        // otherwise go to home. As there are 12 titles, a multiple of 3, a title keeps its choice
        // on each pass: the dentist (3, 15, 27) has no project, while the groceries (4, 16, 28)
        // are in home.
        task.projectId = Value<QString>(sample_.work ? std::optional<QString>(sample.workProjectId)
                                                     : (i % 3 == 0 ? std::nullopt : std::optional<QString>(sample.homeProjectId)));
        task.isCompleted = Value<bool>(true);
        task.completedAt = Value<QDateTime>(done);
        task.userId = Value<QString>(kMe);
        // Cycles evenly through priorities 1 to 4.
        task.priority = Value<qint64>(1 + i % 4);
        // The test for 4 comes first, so no task gets both labels: 20 divides by 4 and 5 and gets
        // only the first label, 5 gets the second, and 7 gets none.
        db.taskDao().createTask(task, i % 4 == 0 ? QStringList{QStringLiteral("срочно")}
                                      : i % 5 == 0 ? QStringList{QStringLiteral("звонки")}
                                                   : QStringList{});
    }

    // The feed: a month, newest at the top.
    const QString work = sample.workProjectId;
    const QString home = sample.homeProjectId;
    // The extra text is appended to the payload after the title. An entry with inWork false is not
    // always in the home project; the loop below decides that by its position.
    struct Entry
    {
        int daysAgo;
        int hour;
        int minute;
        const char* type;
        const char* title;
        const char* extra;
        bool inWork;
        const QString* user;
    };
    // The rows need not be in order of time, since each one is dated by its daysAgo, hour and
    // minute. Due and reminder times inside the extra text are fixed and do not move with the
    // current day.
    const Entry entries[] = {
        {0, 9, 12, "task_completed", "Согласовать бюджет на квартал", "", true, &kMe},
        {0, 10, 40, "comment_added", "Обновить презентацию", "", true, &kAnna},
        {0, 11, 5, "task_modified", "Отправить счёт клиенту", ",\"field\":\"due_date\",\"dueDate\":\"2026-12-18T00:00:00\"", true, &kIvan},
        {0, 12, 30, "task_created", "Купить продукты на неделю", "", false, &kMe},
        {0, 14, 2, "task_assigned", "Созвон с дизайнером", ",\"assigneeUserId\":\"user-ivan\",\"assigneeName\":\"Иван\"", true, &kAnna},
        {1, 18, 20, "task_completed", "Записаться к стоматологу", "", false, &kMe},
        {1, 16, 45, "task_modified", "Подготовить отчёт", ",\"field\":\"project\"", true, &kOleg},
        {1, 9, 0, "recurring_task_advanced", "Полить цветы", "", false, &kMe},
        {2, 13, 15, "comment_deleted", "Проверить договор аренды", "", true, &kIvan},
        {2, 11, 0, "task_uncompleted", "Разобрать почту", "", true, &kAnna},
        {3, 17, 30, "tasks_bulk_deleted", "", "", false, &kMe},
        {4, 10, 10, "task_modified", "Обновить презентацию", ",\"field\":\"reminder\",\"reminderAt\":\"2026-12-12T09:30:00\"", true, &kMe},
        {5, 15, 50, "task_deleted", "Старый черновик", "", false, &kMe},
        {7, 12, 0, "task_modified", "Починить кран на кухне", ",\"field\":\"labels\"", false, &kAnna},
        {9, 19, 5, "comment_edited", "Отправить счёт клиенту", "", true, &kIvan},
        {12, 8, 45, "task_created", "Забрать посылку", "", false, &kOleg},
        {16, 14, 20, "task_completed", "Проверить договор аренды", "", true, &kAnna},
        {21, 10, 0, "task_modified", "Разобрать почту", ",\"field\":\"archive\"", true, &kMe},
        {27, 16, 30, "task_created", "Согласовать бюджет на квартал", "", true, &kIvan},
    };
    // Counts all entries, work ones included, so adding or removing a row can change the project
    // of later rows. Among the entries outside work, even positions have no project and odd ones
    // are in home: the groceries at 4 have none, the old draft at 13 is in home.
    int n = 0;
    for (const Entry& entry : entries) {
        const QString type = QString::fromUtf8(entry.type);
        // A bulk deletion covers several tasks, so its payload has a count and a list of titles in
        // place of one title. The count must match the list, and the entry's own empty title is
        // not used.
        const QString payload = type == QStringLiteral("tasks_bulk_deleted")
            ? QStringLiteral("{\"count\":4,\"titles\":[\"Черновик письма\",\"Старый список\",\"Идеи\",\"Заметки\"]}")
            : titled(QString::fromUtf8(entry.title), QString::fromUtf8(entry.extra));
        ++n;
        const std::optional<QString> project = entry.inWork ? std::optional<QString>(work)
                                               : (n % 2 == 0 ? std::nullopt : std::optional<QString>(home));
        // Stays empty for the bulk deletion, which has no single task to point to.
        std::optional<QString> taskId;
        if (type != QStringLiteral("tasks_bulk_deleted")) {
            // Each entry's own task, so that the joined title is the one it was about.
            TasksCompanion task = TasksCompanion::insert(newId(), QString::fromUtf8(entry.title));
            // The id is taken from the companion before the insert, so the task and its log row
            // share it.
            taskId = task.id.value();
            task.projectId = Value<QString>(project);
            // The task belongs to the signed-in user whoever acted on it; the person who acted is
            // recorded only in the log row.
            task.userId = Value<QString>(kMe);
            db.taskDao().createTask(task, {});
            // The task is created and then deleted, so the log row refers to it as a deleted one.
            // Its title is still in the payload.
            if (type == QStringLiteral("task_deleted"))
                db.taskDao().deleteTask(*taskId);
        }
        logAt(db, type, payload, taskId, project, *entry.user,
              localDateTime(today.addDays(-entry.daysAgo), QTime(entry.hour, entry.minute)));
    }
}

// The whole window on its own seeded database, like the app's shell preview.
class ReportsPreview : public QWidget
{
public:
    // Seeding, the current user, the database override and the signed-in account all come before
    // the app is built, so the app finds them in place when it first reads them.
    explicit ReportsPreview(const QString& location)
    {
        const QDateTime now = QDateTime::currentDateTime();
        seedReports(*m_database, now);
        setCurrentUserId(kMe);
        m_scope.overrideWithValue(databaseProvider, m_database.get());
        m_auth.setUser(SignedInUser{kMe, QStringLiteral("anna@example.ru")});
        KorvaneAppOptions options;
        options.runSideJobs = false;
        // The tool applies a theme before a scene is built, and the app must not replace it with
        // the one from its settings.
        options.followThemeSettings = false;
        m_app = std::make_unique<KorvaneApp>(m_scope, m_auth, nullptr, options);
        m_app->router().go(location);
        m_app->startNavigationData();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Only the content moves into this widget. The app object stays alive in m_app because
        // that content goes on working with its router, scope and data.
        layout->addWidget(m_app->window().takeCentralWidget());
    }

    ~ReportsPreview() override
    {
        // QWidget deletes its children only after this class's members are gone, which would leave
        // screens alive without their app, scope and database. They are deleted here first. Only
        // direct children are listed, because each one deletes its own descendants and a deeper
        // list would hold pointers to widgets already deleted.
        qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        setCurrentUserId(std::nullopt);
    }

    ProviderScope& scope() { return m_scope; }
    // Searches the widget tree on each call, so it gives null until the reports page has been
    // built.
    ReportsScreen* screen() const { return findChild<ReportsScreen*>(); }

private:
    // The order matters here as well: each of the first three is built from the one before. The
    // app is declared last and so destroyed first, while the scope and the auth gateway it was
    // given still exist.
    std::unique_ptr<SyncDatabase> m_sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> m_connection = std::make_unique<QueryConnection>(*m_sync);
    std::unique_ptr<KorvaneDatabase> m_database = std::make_unique<KorvaneDatabase>(*m_connection);
    ProviderScope m_scope;
    FixedAuthGateway m_auth;
    std::unique_ptr<KorvaneApp> m_app;
};

// Runs the event loop once, so that work queued while the app started is done before a scene
// reaches into the screen.
ReportsPreview* showReports(ScreenshotStage& stage)
{
    auto* preview = new ReportsPreview(QStringLiteral("/reports"));
    stage.setScreen(preview);
    QApplication::processEvents();
    return preview;
}

// Opens the statistics, the tab at index 1. Several rounds of events are run because handling one
// event may queue another, and callers use the returned view at once, so it must exist by then.
ProductivityStatsView* showStats(ScreenshotStage& stage)
{
    ReportsPreview* preview = showReports(stage);
    preview->screen()->tabBar()->setCurrentIndex(1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return preview->findChild<ProductivityStatsView*>();
}

} // namespace

void registerReportsScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("reports_activity", [](ScreenshotStage& stage) { showReports(stage); });
    registry.add("reports_activity_filtered", [](ScreenshotStage& stage) {
        ReportsPreview* preview = showReports(stage);
        // The filter is changed through the scope after the feed is up, so one more round of
        // events lets the feed follow it.
        auto filter = preview->scope().read(activityFeedFilterProvider);
        filter->setGroups({ActivityEventGroup::Completed, ActivityEventGroup::Modified});
        filter->setUser(kAnna);
        filter->setProject(std::nullopt, true);
        QApplication::processEvents();
    });
    registry.add("reports_project_filter", [](ScreenshotStage& stage) {
        ReportsPreview* preview = showReports(stage);
        showActivityProjectFilter(preview->screen(), preview->scope());
    });
    registry.add("reports_member_filter", [](ScreenshotStage& stage) {
        ReportsPreview* preview = showReports(stage);
        showActivityMemberFilter(preview->screen(), preview->scope());
    });
    registry.add("reports_type_filter", [](ScreenshotStage& stage) {
        ReportsPreview* preview = showReports(stage);
        // Set before the picker is opened, so that it starts from a filter holding just this one
        // group.
        preview->scope().read(activityFeedFilterProvider)->setGroups({ActivityEventGroup::Added});
        showActivityTypeFilter(preview->screen(), preview->scope());
    });
    registry.add("reports_stats", [](ScreenshotStage& stage) { showStats(stage); });
    for (const int days : {30, 90}) {
        // The number of days is captured by value because the scene is built long after this loop
        // has ended. The names come out as reports_stats_range30 and reports_stats_range90.
        registry.add(QStringLiteral("reports_stats_range%1").arg(days), [days](ScreenshotStage& stage) {
            ReportsPreview* preview = showReports(stage);
            // The range is set before the tab is switched, so the statistics are first shown with
            // it. That is why these scenes repeat the steps of showStats and do not call it.
            preview->scope().read(statsRangeProvider)->setDays(days);
            preview->screen()->tabBar()->setCurrentIndex(1);
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
        });
    }
    registry.add("reports_stats_heatmap", [](ScreenshotStage& stage) {
        ProductivityStatsView* stats = showStats(stage);
        if (auto* scroll = stats->findChild<QScrollArea*>(QStringLiteral("statsScroll"))) {
            // Lets the layout settle, since both the panel's position and the scroll bar's range
            // depend on it.
            QApplication::processEvents();
            if (QWidget* heatmap = stats->findChild<QWidget*>(QStringLiteral("heatmapPanel")))
                scroll->verticalScrollBar()->setValue(heatmap->y() - 12);
        }
    });
    // The detail opens over the finished statistics, through the view that showStats returns.
    registry.add("reports_stat_detail", [](ScreenshotStage& stage) { showStats(stage)->openWeek(); });
    registry.add("reports_overdue_detail", [](ScreenshotStage& stage) { showStats(stage)->openOverdue(); });
}

} // namespace korvane

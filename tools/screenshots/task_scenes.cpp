/*
 * Registers the pictures of the task screens and of single task rows. Shell scenes give
 * ShellPreview a seed callback that writes the sample tasks, and some of them also save display
 * options in it. Empty-state and sheet scenes show one screen on a new database without tasks. Row
 * scenes skip storage and hand ready-made rows to a TaskListView. Databases made here are kept in
 * static vectors, because screens and lists go on using their scopes after the scene callback
 * returns.
 */
#include "task_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/shell_preview.h"
#include "features/display/application/display_options_controller.h"
#include "features/settings/application/settings_repository.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_quick_actions_sheet.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/navigation/domain/route_table.h"
#include "features/task_views/presentation/task_screens.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_colors.h"
#include "shared/util/local_date_time.h"

#include <QUuid>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The signed-in user of the shell pictures.
const QString kPreviewUserId = QStringLiteral("preview-user");

// Filled by position in sampleTasks(), so a new field belongs at the end, with a default; inserted
// in the middle, it would shift the values of the existing entries. Dates are day offsets, which
// insertTaskSampleData() turns into real dates.
struct SampleTask
{
    QString title;
    // 0 is today and -1 yesterday; an empty value leaves the task without a due date.
    std::optional<int> dueInDays;
    // Counts only together with dueInDays. An invalid time means a task for the whole day, stored
    // as midnight.
    QTime time;
    int priority = 4;
    // Any other name must be one of the four that insertTaskSampleData() looks up or creates, or
    // already be a project in the database; an unknown name would give an empty project id.
    QString project; // "" = inbox
    QStringList labels{};
    QString recurrence{};
    std::optional<int> deadlineInDays{};
    bool completed = false;
    // The number of check items to create, of which the first checkDone are completed.
    int checkTotal = 0;
    int checkDone = 0;
};

// The list covers overdue, current, far-off and undated tasks, with and without project, labels,
// repeats and check items. As an example of the positions, the long quarterly report is due today
// without a time, has priority 1, a project, one label, no repeat and a deadline in 2 days, is not
// completed, and has 5 check items, 2 of them done.
QList<SampleTask> sampleTasks()
{
    // A default QTime is invalid, unlike QTime(0, 0), which is a real midnight; that difference
    // marks a task as having no time.
    const QTime none;
    return {
        {QStringLiteral("Оплатить мобильную связь"), -1, none, 2, {}, {QStringLiteral("счета")}},
        {QStringLiteral("Отправить показания счётчиков"), -3, none, 3, QStringLiteral("Дом"), {QStringLiteral("счета")}},
        {QStringLiteral("Ответить Марине по договору аренды"), -1, QTime(18, 30), 1, QStringLiteral("Работа"), {QStringLiteral("звонки")}},
        {QStringLiteral("Созвон с командой"), 0, QTime(10, 0), 2, QStringLiteral("Работа"), {}, QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE")},
        {QStringLiteral("Подготовить квартальный отчёт для руководства и разослать его участникам совещания"), 0, none, 1,
         QStringLiteral("Работа"), {QStringLiteral("отчёты")}, {}, 2, false, 5, 2},
        {QStringLiteral("Забрать посылку на почте"), 0, QTime(19, 0), 4, {}, {}},
        {QStringLiteral("Выпить витамины"), 0, none, 4, QStringLiteral("Дом"), {}, QStringLiteral("FREQ=DAILY")},
        {QStringLiteral("Купить продукты на неделю"), 0, none, 3, QStringLiteral("Дом"), {QStringLiteral("покупки")}, {}, {}, false, 4, 4},
        {QStringLiteral("Полить цветы"), 0, none, 4, QStringLiteral("Дом"), {}, {}, {}, true},
        {QStringLiteral("Записаться к стоматологу"), 1, QTime(9, 30), 2, {}, {QStringLiteral("звонки")}},
        {QStringLiteral("Купить плитку для фартука"), 2, none, 3, QStringLiteral("Ремонт кухни"), {QStringLiteral("покупки")}},
        {QStringLiteral("Встреча с дизайнером"), 3, QTime(15, 0), 2, QStringLiteral("Ремонт кухни"), {}},
        {QStringLiteral("Продлить страховку автомобиля"), 4, none, 1, {}, {}, {}, 6},
        {QStringLiteral("Подготовить презентацию для клиента"), 5, none, 2, QStringLiteral("Работа"), {QStringLiteral("отчёты")}, {}, 7},
        {QStringLiteral("Забронировать домик у озера"), 6, none, 3, QStringLiteral("Отпуск в Карелии"), {}},
        {QStringLiteral("Купить билеты на поезд"), 7, none, 2, QStringLiteral("Отпуск в Карелии"), {QStringLiteral("покупки")}},
        {QStringLiteral("Йога"), 1, QTime(8, 0), 4, {}, {}, QStringLiteral("FREQ=WEEKLY;BYDAY=TU,TH")},
        {QStringLiteral("Поздравить Сергея с днём рождения"), 9, none, 2, {}, {QStringLiteral("звонки")}},
        {QStringLiteral("Сдать отчёт по командировке"), 10, none, 1, QStringLiteral("Работа"), {QStringLiteral("отчёты")}},
        {QStringLiteral("Заменить смеситель"), 12, none, 3, QStringLiteral("Ремонт кухни"), {}},
        {QStringLiteral("Проверить отчёт бухгалтерии"), 14, QTime(11, 0), 3, QStringLiteral("Работа"), {}},
        {QStringLiteral("Собрать рюкзак"), 16, none, 4, QStringLiteral("Отпуск в Карелии"), {}, {}, {}, false, 6, 1},
        {QStringLiteral("Оплатить кружок для Алисы"), 20, none, 2, QStringLiteral("Дом"), {QStringLiteral("счета")}, QStringLiteral("FREQ=MONTHLY")},
        {QStringLiteral("Отвезти машину на ТО"), 25, QTime(12, 0), 3, {}, {}},
        {QStringLiteral("Разобрать кладовку"), 30, none, 4, QStringLiteral("Дом"), {}},
        {QStringLiteral("Обновить резюме"), 45, none, 4, {}, {}},
        {QStringLiteral("Продлить загранпаспорт"), 600, none, 3, {}, {}},
        {QStringLiteral("Прочитать «Мастер и Маргарита»"), std::nullopt, none, 4, {}, {QStringLiteral("книги")}},
        {QStringLiteral("Придумать подарок маме"), std::nullopt, none, 3, {}, {}},
        {QStringLiteral("Разобрать фотографии с лета"), std::nullopt, none, 4, {}, {}},
        {QStringLiteral("Найти курсы английского"), std::nullopt, none, 3, {}, {QStringLiteral("учёба")}},
        {QStringLiteral("Заказать новые шторы"), std::nullopt, none, 4, {}, {QStringLiteral("покупки")}},
        {QStringLiteral("Вернуть книгу в библиотеку"), 2, none, 4, {}, {QStringLiteral("книги")}},
        {QStringLiteral("Починить велосипед"), std::nullopt, none, 4, QStringLiteral("Дом"), {}},
        {QStringLiteral("Обсудить бюджет проекта"), 8, QTime(14, 0), 2, QStringLiteral("Работа"), {}},
        {QStringLiteral("Выбрать обои"), 11, none, 4, QStringLiteral("Ремонт кухни"), {}},
        {QStringLiteral("Отправить документы в банк"), 0, none, 2, {}, {}, {}, {}, true},
        {QStringLiteral("Утренняя пробежка"), 0, QTime(7, 0), 4, {}, {}, {}, {}, true},
        {QStringLiteral("Позвонить в управляющую компанию"), -2, none, 3, QStringLiteral("Дом"), {QStringLiteral("звонки")}},
        {QStringLiteral("Подписать акт выполненных работ"), 1, none, 1, QStringLiteral("Работа"), {}, {}, 1},
    };
}

// Members are declared in the order they depend on each other and destroyed in reverse. The scope
// keeps a raw pointer to the database, so it has to stay the last member and go first.
struct TaskStage
{
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> database = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    TaskStage() { scope.overrideWithValue(databaseProvider, database.get()); }
};

// The data outlives every stage of the run: screens go before it.
std::vector<std::shared_ptr<TaskStage>>& keptSceneData()
{
    // Built on the first call and returned by reference, so newSceneData() and sceneData() work on
    // the same list.
    static std::vector<std::shared_ptr<TaskStage>> kept;
    return kept;
}

// Adds a database with the schema but no rows and returns a plain pointer to it. The pointer stays
// valid while the vector grows, because the vector moves the shared_ptrs and not the stages they
// point to.
TaskStage* newSceneData()
{
    keptSceneData().push_back(std::make_shared<TaskStage>());
    return keptSceneData().back().get();
}

// Returns the stage added last, so newSceneData() must have run before it; on an empty list back()
// is undefined. The reschedule scene meets this by calling showStandalone() first.
TaskStage* sceneData()
{
    return keptSceneData().back().get();
}

// A screen alone on its own database (for the empty states), kept alive by the stage window.
void showStandalone(ScreenshotStage& stage, QWidget* (*factory)(ProviderScope&, const RouteMatch&))
{
    // Every call takes a new database, so no task from an earlier scene can turn up on a screen
    // meant to be empty. The route match is a default one, with no route behind it.
    stage.setScreen(factory(newSceneData()->scope, RouteMatch{}));
}

// Gives the task a random id, which the edit may replace, as the rows shown as selected and
// focused do. The edit is called without a test, so a caller with nothing to change passes a
// lambda that does nothing; an empty std::function would throw.
TaskListRow rowFor(const QString& title, const std::function<void(TaskEntry&, TaskListRow&)>& edit)
{
    TaskEntry task;
    task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.title = title;
    task.updatedAt = QDateTime::currentDateTime();
    // The row keeps its task compact: the task is edited whole, then handed over.
    TaskListRow row;
    edit(task, row);
    // Copies the task only after the edit has run, so that dates, priority and a replaced id reach
    // the row.
    row.task = task;
    return row;
}

} // namespace

// Writes four tasks that are both archived and completed. Two of them belong to the given project
// and two have none, so the archive shows both kinds.
static void insertArchivedSamples(KorvaneDatabase& db, const QString& userId, const QString& projectId)
{
    const QList<std::pair<QString, bool>> archived{{QStringLiteral("Сдать зимнюю резину на хранение"), false},
                                                   {QStringLiteral("Отчёт за третий квартал"), true},
                                                   {QStringLiteral("Купить ёлочные игрушки"), false},
                                                   {QStringLiteral("Подготовить доклад к конференции"), true}};
    for (const auto& [title, inProject] : archived) {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
        task.isArchived = true;
        task.isCompleted = true;
        task.userId = userId;
        if (inProject)
            task.projectId = projectId;
        db.taskDao().createTask(task, {});
    }
}

// Works in steps that depend on each other: first it collects the project ids, then it writes the
// archived tasks, then each sample with its labels and check items. The caller supplies the day,
// so all offsets count from the same date. Ids are random, so calling it twice on one database
// would add every task a second time.
void insertTaskSampleData(KorvaneDatabase& db, const QString& userId, const QDate& today)
{
    QHash<QString, QString> projects;
    // Projects already in the database are found by name and reused, so the samples don't create a
    // second project with the same name. If two stored projects share a name, the one read later
    // replaces the earlier in the map.
    for (const ProjectEntry& project : db.select(db.projects()))
        projects.insert(project.name, project.id);
    for (const QString& name : {QStringLiteral("Работа"), QStringLiteral("Дом"), QStringLiteral("Ремонт кухни"),
                                QStringLiteral("Отпуск в Карелии")}) {
        if (!projects.contains(name)) {
            // The id returned for the new project goes into the map at once, because the tasks
            // below look their project up there.
            projects.insert(name, db.projectDao().createProjectWithOptions(name, QStringLiteral("#4D8DFF"), false, false, userId));
        }
    }
    // Has to come after the loop above, which makes sure the work project has an id.
    insertArchivedSamples(db, userId, projects.value(QStringLiteral("Работа")));
    for (const SampleTask& sample : sampleTasks()) {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), sample.title);
        // With an offset of -1 and a time of 18:30 the task is due yesterday at 18:30; with -1 and
        // no time, yesterday at 00:00. Without an offset the time is ignored and the due date
        // stays unset.
        if (sample.dueInDays)
            task.dueDate = localDateTime(today.addDays(*sample.dueInDays), sample.time.isValid() ? sample.time : QTime(0, 0));
        if (sample.deadlineInDays)
            task.deadline = localDateTime(today.addDays(*sample.deadlineInDays), QTime(0, 0));
        task.priority = qint64(sample.priority);
        if (!sample.project.isEmpty())
            task.projectId = projects.value(sample.project);
        if (!sample.recurrence.isEmpty())
            task.recurrenceRule = sample.recurrence;
        task.userId = userId;
        // Urgent tasks of the work project are assigned to the user ("Мои задачи").
        if (sample.project == QStringLiteral("Работа") && sample.priority <= 2)
            task.assigneeUserId = userId;
        if (sample.completed) {
            task.isCompleted = true;
            // The completion time is the real current moment, not one derived from the given day.
            task.completedAt = QDateTime::currentDateTime();
        }
        // The task is created before its check items because they need the id that createTask()
        // returns.
        const QString id = db.taskDao().createTask(task, sample.labels);
        for (int i = 0; i < sample.checkTotal; ++i) {
            TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), id,
                                                                           QStringLiteral("Шаг ") + QString::number(i + 1));
            // With 5 items and 2 done, the indexes 0 and 1 are completed and 2 to 4 stay open. A
            // total of 0 skips the loop.
            item.isCompleted = i < sample.checkDone;
            db.insert(db.taskCheckItems(), item);
        }
    }
}

void registerTaskScreenshotScenes(ScreenshotRegistry& registry)
{
    // Read once at registration and captured by value, so the shell and row scenes count their
    // days from the same date even if the run passes midnight.
    const QDate today = QDate::currentDate();
    // Returns a scene for the given route. The location comes in as a reference, so the inner
    // lambda captures a copy: the argument is a temporary that is gone when the scene runs.
    auto shellAt = [today](const QString& location) {
        return [location, today](ScreenshotStage& stage) {
            ShellPreviewOptions options;
            // The seed receives the database and writes the samples under the preview user, who
            // also becomes the assignee of the urgent work tasks; these are what the assigned
            // screen has to show.
            options.seed = [today](KorvaneDatabase& db) { insertTaskSampleData(db, kPreviewUserId, today); };
            stage.setScreen(new ShellPreview(location, options));
        };
    };
    // Like shellAt, but the seed also saves a layout and a grouping under the given key. The
    // location and the key have to name the same view, as "/upcoming" and "upcoming" do; otherwise
    // the options would be saved for another view than the one in the picture.
    auto shellWithLayout = [today](const QString& location, const QString& key, DisplayLayout layout, DisplayGroupBy group) {
        return [=](ScreenshotStage& stage) {
            ShellPreviewOptions options;
            options.seed = [=](KorvaneDatabase& db) {
                insertTaskSampleData(db, kPreviewUserId, today);
                // The repository and the controller exist only during the seed; what remains is
                // the setting they write to the database.
                SettingsRepository settings(db);
                DisplayOptions display;
                display.layout = layout;
                display.groupBy = group;
                DisplayOptionsController(settings).save(key, display);
            };
            stage.setScreen(new ShellPreview(location, options));
        };
    };
    // Both upcoming scenes save under the same key but with different layouts. Each scene builds
    // its own ShellPreview and seeds it separately.
    registry.add(QStringLiteral("tasks_board"),
                 shellWithLayout(QStringLiteral("/upcoming"), QStringLiteral("upcoming"), DisplayLayout::Board, DisplayGroupBy::Project));
    registry.add(QStringLiteral("tasks_calendar"),
                 shellWithLayout(QStringLiteral("/upcoming"), QStringLiteral("upcoming"), DisplayLayout::Calendar, DisplayGroupBy::None));
    registry.add(QStringLiteral("tasks_inbox_grouped"),
                 shellWithLayout(QStringLiteral("/inbox"), QStringLiteral("inbox"), DisplayLayout::List, DisplayGroupBy::Priority));
    registry.add(QStringLiteral("tasks_today"), shellAt(QStringLiteral("/today")));
    registry.add(QStringLiteral("tasks_inbox"), shellAt(QStringLiteral("/inbox")));
    registry.add(QStringLiteral("tasks_upcoming"), shellAt(QStringLiteral("/upcoming")));
    registry.add(QStringLiteral("tasks_assigned"), shellAt(QStringLiteral("/assigned")));
    registry.add(QStringLiteral("tasks_archive"), shellAt(QStringLiteral("/archive")));
    // The four empty scenes pass only a factory function; showStandalone() supplies the database
    // without tasks.
    registry.add(QStringLiteral("tasks_empty_today"), [](ScreenshotStage& stage) { showStandalone(stage, &createTodayScreen); });
    registry.add(QStringLiteral("tasks_empty_inbox"), [](ScreenshotStage& stage) { showStandalone(stage, &createInboxScreen); });
    registry.add(QStringLiteral("tasks_empty_assigned"), [](ScreenshotStage& stage) { showStandalone(stage, &createAssignedToMeScreen); });
    registry.add(QStringLiteral("tasks_empty_archive"), [](ScreenshotStage& stage) { showStandalone(stage, &createArchiveScreen); });

    registry.add(QStringLiteral("task_reschedule_sheet"), [](ScreenshotStage& stage) {
        showStandalone(stage, &createTodayScreen);
        // This is the database showStandalone() has just added, so the sheet and the screen behind
        // it share one scope. Adding another one in between would part them.
        auto& data = *sceneData();
        RescheduleSheetOptions options;
        // Two days ahead at 14:30, so the sheet opens with both a day and a time already set.
        options.initialDate = localDateTime(QDate::currentDate().addDays(2), QTime(14, 30));
        options.title = QStringLiteral("Перенести задачу");
        showRescheduleSheet(stage.window(), data.scope, options, [](std::optional<RescheduleResult>) {});
    });
    registry.add(QStringLiteral("task_quick_actions_sheet"), [](ScreenshotStage& stage) {
        showStandalone(stage, &createTodayScreen);
        showTaskQuickActions(stage.window(), QStringLiteral("Подготовить квартальный отчёт для руководства и разослать его"),
                             [](std::optional<TaskQuickAction>) {});
    });

    // Each row state on its own line, painted by the same delegate as the lists.
    registry.add(QStringLiteral("task_row_states"), [today](ScreenshotStage& stage) {
        auto data = std::make_shared<TaskStage>();
        // This scene keeps its data in a vector of its own, which leaves sceneData() pointing at
        // the last standalone screen. Without the vector the scope would be destroyed on return,
        // while the list is still on the stage.
        static std::vector<std::shared_ptr<TaskStage>> kept;
        kept.push_back(data);
        // The environment is kept in a variable because the list and the calls further down must
        // use the same one: selection and keyboard focus set on another environment would not show
        // in this list.
        auto environment = taskViewEnvironment(data->scope);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* list = new TaskListView(environment, page);
        layout->addWidget(list);
        // The day alone gives midnight, so at(-1) is yesterday at 00:00 and at(0, QTime(10, 0))
        // today at 10:00.
        const auto at = [today](int days, QTime time = QTime(0, 0)) { return localDateTime(today.addDays(days), time); };
        // The edits capture by reference, which works because rowFor() calls each one right away,
        // while this list is still being built.
        QList<TaskListRow> rows{
            TaskListRow::header(QStringLiteral("Состояния строки"), 12),
            rowFor(QStringLiteral("Обычная задача"), [](TaskEntry&, TaskListRow&) {}),
            rowFor(QStringLiteral("Просроченная: оплатить интернет"), [&](TaskEntry& t, TaskListRow&) {
                t.dueDate = at(-1);
                t.priority = 2;
            }),
            rowFor(QStringLiteral("Со временем: созвон с командой"), [&](TaskEntry& t, TaskListRow&) { t.dueDate = at(0, QTime(10, 0)); }),
            rowFor(QStringLiteral("Повторяется: выпить витамины"), [&](TaskEntry& t, TaskListRow&) {
                t.dueDate = at(1);
                t.recurrenceRule = QStringLiteral("FREQ=DAILY");
            }),
            rowFor(QStringLiteral("С метками"), [&](TaskEntry& t, TaskListRow& r) {
                r.labelNames = {QStringLiteral("покупки"), QStringLiteral("дом")};
                t.priority = 3;
            }),
            rowFor(QStringLiteral("С дедлайном и подзадачами"), [&](TaskEntry& t, TaskListRow& r) {
                t.deadline = at(3);
                t.priority = 1;
                r.checkDone = 2;
                r.checkTotal = 5;
                r.projectName = QStringLiteral("Работа");
            }),
            rowFor(QStringLiteral("С ответственным"), [&](TaskEntry&, TaskListRow& r) {
                r.projectName = QStringLiteral("Ремонт кухни");
                r.setAssignee(TaskTileAssignee{QStringLiteral("Анна Смирнова"), QStringLiteral("user-anna"), std::nullopt});
            }),
            rowFor(QStringLiteral("Выбранная"), [&](TaskEntry& t, TaskListRow&) { t.id = QStringLiteral("selected"); }),
            rowFor(QStringLiteral("С фокусом клавиатуры"), [&](TaskEntry& t, TaskListRow&) { t.id = QStringLiteral("focused"); }),
            rowFor(QStringLiteral("Выполненная задача"), [&](TaskEntry& t, TaskListRow&) {
                t.isCompleted = true;
                t.dueDate = at(0);
            }),
            rowFor(QStringLiteral("Мероприятие: концерт"), [&](TaskEntry& t, TaskListRow& r) {
                t.dueDate = at(2, QTime(19, 0));
                t.endsAt = at(2, QTime(21, 30));
                t.location = QStringLiteral("Дом музыки");
                t.feeAmount = 250000;
                r.projectName = QStringLiteral("Афиша");
            }),
        };
        list->setRows(rows);
        // The two ids match those given to the rows above in place of random ones. A changed id
        // there would leave its state without a row.
        environment->selection().toggle(QStringLiteral("selected"));
        // The focus is given the ids of the listed tasks first and the active one second, so the
        // active id is already among the known ones when it is set.
        environment->keyboardFocus().setVisibleTasks(list->listModel().taskIds());
        environment->keyboardFocus().setActive(QStringLiteral("focused"));
        stage.setScreen(page);
        // Comes last so the picture begins at the header, whatever the earlier steps did to the
        // scroll position.
        list->scrollToTop();
    });

    // Long titles beside long and short project names: on a phone the title keeps
    // the width and the badge goes under it.
    registry.add(QStringLiteral("task_row_long_titles"), [today](ScreenshotStage& stage) {
        auto data = std::make_shared<TaskStage>();
        // Keeps the scope alive for the list, in a vector that belongs to this scene alone.
        static std::vector<std::shared_ptr<TaskStage>> kept;
        kept.push_back(data);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* list = new TaskListView(taskViewEnvironment(data->scope), page);
        layout->addWidget(list);
        // One due date shared by two of the rows, so their dates take the same width and the
        // difference comes from the other parts of the row.
        const QDateTime due = localDateTime(today.addDays(1), QTime(9, 30));
        // The first and last rows carry the same long project name, once beside a long title and
        // once beside a short one, to show when the badge has to give way. The two between add a
        // date, a priority, a label and an assignee that compete for the same width.
        list->setRows({
            TaskListRow::header(QStringLiteral("Длинные названия"), 4),
            rowFor(QStringLiteral("Позвонить в поликлинику и записаться к терапевту на четверг"), [](TaskEntry&, TaskListRow& r) {
                r.projectName = QStringLiteral("Маркетинговые исследования рынка");
            }),
            rowFor(QStringLiteral("Подготовить квартальный отчёт для руководства и разослать его"), [&](TaskEntry& t, TaskListRow& r) {
                r.projectName = QStringLiteral("Работа");
                t.dueDate = due;
                t.priority = 1;
            }),
            rowFor(QStringLiteral("Согласовать смету ремонта кухни с подрядчиком и внести предоплату"), [&](TaskEntry& t, TaskListRow& r) {
                r.projectName = QStringLiteral("Ремонт кухни и гостиной");
                t.dueDate = due;
                r.labelNames = {QStringLiteral("дом")};
                r.setAssignee(TaskTileAssignee{QStringLiteral("Анна Смирнова"), QStringLiteral("user-anna"), std::nullopt});
            }),
            rowFor(QStringLiteral("Купить хлеб"), [](TaskEntry&, TaskListRow& r) { r.projectName = QStringLiteral("Маркетинговые исследования рынка"); }),
        });
        stage.setScreen(page);
        list->scrollToTop();
    });
}

} // namespace korvane

/*
 * Registers scenes for projects, labels, events and templates, all fed by one seeding function
 * that adds to existing sample data. Scenes reach that data in two ways: seededPreview puts it
 * behind a whole shell preview, while showProjectAlone shows a bare project screen on a database
 * that is built once and shared. Dialog and menu scenes lay out the bare screen first and then
 * open their widget over the stage's window. Several scenes depend on what the seeding stored,
 * such as the project found by name and the template read back from the settings, so the two have
 * to change together.
 */
#include "project_scenes.h"
#include "project_page_actions.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "app/project_actions_menu.h"
#include "app/screen_hooks.h"
#include "app/shell_preview.h"
#include "app/shell_sample_data.h"
#include "database/daos/label_dao.h"
#include "database/daos/pinned_info_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/projects/presentation/event_form.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "features/settings/application/settings_repository.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/templates/domain/project_template.h"
#include "features/templates/presentation/template_editor.h"
#include "features/templates/presentation/template_gallery.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"

#include <QLineEdit>
#include <QMenu>
#include <QUuid>

namespace korvane {

namespace {

// Each call makes a new task under a random id. A missing section or due date is passed on as an
// empty optional, which is how the seed gets tasks outside its sections and tasks without a date.
QString addTask(KorvaneDatabase& db, const QString& title, const QString& projectId, const std::optional<QString>& sectionId,
                qint64 priority, const std::optional<QDateTime>& due, bool done, const QString& userId)
{
    TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
    task.projectId = Value<QString>(std::optional<QString>(projectId));
    task.sectionId = Value<QString>(sectionId);
    task.priority = priority;
    task.dueDate = Value<QDateTime>(due);
    task.isCompleted = done;
    task.userId = Value<QString>(std::optional<QString>(userId));
    return db.taskDao().createTask(task, {});
}

// A kitchen renovation with three sections, a pinned note, an archived project,
// labels and a saved template; returns the renovation's page.
QString seedProjects(KorvaneDatabase& db, const QString& userId)
{
    // The renovation project is looked up, not created, so it must already exist under exactly
    // this name. StandaloneData inserts the shell sample data before it calls this function for
    // that reason.
    ProjectDao& projects = db.projectDao();
    const QString id = *projects.findIdByName(QStringLiteral("Ремонт кухни"));
    projects.createProjectWithOptions(QStringLiteral("Чтение на год"), QStringLiteral("#A978FF"), false, false, userId);
    const QString old = projects.createProjectWithOptions(QStringLiteral("Переезд в новую квартиру на Васильевском"),
                                                          QStringLiteral("#8A8A8A"), false, false, userId);
    // Only the archived flag is set on the change record; the name and colour given at creation
    // are not touched here.
    ProjectChanges archive;
    archive.isArchived = true;
    projects.updateProject(old, archive);

    // The sections get an explicit order after creation, so the page's order is stated here and
    // does not rest on the order of the create calls.
    SectionDao& sections = db.sectionDao();
    const QString plan = sections.createSection(QStringLiteral("Планирование"), id);
    const QString buy = sections.createSection(QStringLiteral("Закупка материалов"), id);
    const QString work = sections.createSection(QStringLiteral("Работы"), id);
    sections.reorderSections({plan, buy, work});
    const QDate today = QDate::currentDate();
    // Dates count from the day of the run, so the mix of late, current and coming tasks holds
    // whenever the pictures are taken. For example, day(0, 10) is today at 10:00, day(-1) is
    // yesterday at midnight and day(7) is a week ahead.
    const auto day = [&](int offset, int hour = 0) { return localDateTime(today.addDays(offset), QTime(hour, 0)); };
    addTask(db, QStringLiteral("Согласовать смету с бригадой"), id, std::nullopt, 1, day(0, 10), false, userId);
    addTask(db, QStringLiteral("Замерить стены и окно"), id, plan, 2, day(-1), false, userId);
    addTask(db, QStringLiteral("Выбрать цвет фасадов"), id, plan, 3, std::nullopt, false, userId);
    addTask(db, QStringLiteral("Составить план розеток"), id, plan, 4, std::nullopt, true, userId);
    addTask(db, QStringLiteral("Купить плитку для фартука"), id, buy, 2, day(2), false, userId);
    addTask(db, QStringLiteral("Заказать столешницу из камня"), id, buy, 4, day(5), false, userId);
    addTask(db, QStringLiteral("Демонтаж старых шкафов"), id, work, 3, day(7), false, userId);
    addTask(db, QStringLiteral("Вывезти мусор"), id, work, 4, std::nullopt, true, userId);
    db.pinnedInfoDao().saveBody(id,
                                QStringLiteral("## Бюджет\n**450 000 ₽** на всё, включая технику.\n\n"
                                               "- Прораб: Сергей, *с 9 до 18*\n- Смета: [таблица](https://example.com/smeta)"),
                                0, false);
    for (const QString& name : {QStringLiteral("дом"), QStringLiteral("покупки"), QStringLiteral("срочно"),
                                QStringLiteral("Ozon"), QStringLiteral("ожидание")})
        db.labelDao().upsertByName(name);

    // This template is what the template_preview and template_editor scenes read back. The counts
    // in its description are plain text and have to be kept in step with the lists below: two
    // sections of two tasks each give the 4 tasks it mentions.
    ProjectTemplate saved;
    saved.id = QStringLiteral("user-1");
    saved.name = QStringLiteral("Ремонт комнаты");
    saved.description = QStringLiteral("Сохранён из проекта «Ремонт комнаты»: 2 разд., 4 задач.");
    saved.category = kMyTemplatesCategory;
    saved.color = QStringLiteral("#FFB84D");
    saved.sections = {TemplateSection{QStringLiteral("Подготовка"),
                                      {TemplateTask{QStringLiteral("Замерить комнату"), std::nullopt, 2, std::nullopt},
                                       TemplateTask{QStringLiteral("Выбрать обои"), std::nullopt, 4, std::nullopt}}},
                      TemplateSection{QStringLiteral("Работы"),
                                      {TemplateTask{QStringLiteral("Снять старые обои"), std::nullopt, 3, std::nullopt},
                                       TemplateTask{QStringLiteral("Покрасить потолок"), std::nullopt, 4, std::nullopt}}}};
    // The setting holds an encoded list, here with a single element. Both template scenes decode
    // it and take the first entry, so the list must not become empty and this template must stay
    // at its head.
    SettingsRepository(db).writeValue(kLocalTemplatesSettingKey, ProjectTemplate::encodeList({saved}));

    // The event_project scene finds this project by its name, so a new name has to be changed
    // there too.
    const QString concerts = projects.createProjectWithOptions(QStringLiteral("Концерты"), QStringLiteral("#A978FF"), false,
                                                               true, userId);
    // An event is a task that also has an end time and a place. It ends two hours after it starts,
    // on the same date, so the hour must be 21 or less for the end to be a valid time; the latest
    // one here runs from 20:00 to 22:00.
    const auto event = [&](const QString& title, int offset, int hour, const QString& place) {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
        task.projectId = Value<QString>(std::optional<QString>(concerts));
        task.dueDate = Value<QDateTime>(std::optional<QDateTime>(day(offset, hour)));
        task.endsAt = Value<QDateTime>(std::optional<QDateTime>(day(offset, hour + 2)));
        task.location = Value<QString>(std::optional<QString>(place));
        task.userId = Value<QString>(std::optional<QString>(userId));
        db.taskDao().createTask(task, {});
    };
    event(QStringLiteral("Джаз в «Эрарте»"), 0, 19, QStringLiteral("Эрарта"));
    event(QStringLiteral("Органный вечер"), 3, 20, QStringLiteral("Капелла"));
    event(QStringLiteral("Рок-фестиваль"), 9, 16, QStringLiteral("Парк 300-летия"));
    // The id is returned as a route for the shell preview to open. StandaloneData cuts the same
    // prefix off again to get the bare id.
    return QStringLiteral("/projects/") + id;
}

// A database and scope of their own, for dialogs opened over a bare screen.
struct StandaloneData
{
    // Each of these members is built from the one before it, so their order matters. Destruction
    // runs the other way: the scope goes first, then the database, the connection and the store
    // below them.
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> database = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    QString projectId;

    StandaloneData()
    {
        // The sample data goes in first because seedProjects looks up a project that it expects to
        // find there.
        insertShellSampleData(*database, QStringLiteral("preview-user"), QDateTime::currentDateTime());
        // Drops the route prefix, so that "/projects/abc" leaves "abc".
        projectId = seedProjects(*database, QStringLiteral("preview-user")).mid(QStringLiteral("/projects/").size());
        // The scope gets its database before the hooks are installed, so a hook that reads the
        // provider meets the seeded one.
        scope.overrideWithValue(databaseProvider, database.get());
        installScreenHooks(scope);
    }
};

// Built and seeded on the first call, then kept until the program ends. Scenes that use it share
// one database and scope, so a change made by one scene would show in those that run later.
StandaloneData& standalone()
{
    static StandaloneData data;
    return data;
}

// The renovation's page alone; laid out once so it has its final width before
// anything opens over it.
StandaloneData& showProjectAlone(ScreenshotStage& stage)
{
    // The data is kept between scenes, but the current user is not: ReportsPreview clears it when
    // destroyed. It is therefore set again on each call instead of once in StandaloneData.
    StandaloneData& data = standalone();
    // Editing controls are shown to the signed-in owner only.
    setCurrentUserId(QStringLiteral("preview-user"));
    stage.setScreen(new ProjectDetailScreen(data.scope, projectPageActions(data.scope), data.projectId));
    stage.render();
    return data;
}

// An empty location stands for the seeded renovation page, whose id is not known until the seeding
// has run. The preview then starts at "/today" and seedPage returns "/projects/" with the new id.
// With "/labels", both the start and the returned page are "/labels".
ShellPreview* seededPreview(const QString& location)
{
    ShellPreviewOptions options;
    // The location is captured by value because the callback is stored in the options, and the
    // caller's string may be a temporary.
    options.seedPage = [location](KorvaneDatabase& db, const QString& userId) {
        const QString project = seedProjects(db, userId);
        return location.isEmpty() ? project : location;
    };
    return new ShellPreview(location.isEmpty() ? QStringLiteral("/today") : location, options);
}

} // namespace

void registerProjectScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("projects_grid", [](ScreenshotStage& stage) { stage.setScreen(seededPreview(QStringLiteral("/projects"))); });
    registry.add("project_detail", [](ScreenshotStage& stage) {
        // The phone picture shows the screen alone: the mobile shell holds a project's
        // page wider than a phone.
        if (stage.window()->width() < 700) {
            showProjectAlone(stage);
            return;
        }
        // The empty string picks the renovation page that the seeding returns.
        stage.setScreen(seededPreview(QString()));
    });
    registry.add("labels", [](ScreenshotStage& stage) { stage.setScreen(seededPreview(QStringLiteral("/labels"))); });
    registry.add("event_project", [](ScreenshotStage& stage) {
        // Takes the same steps as showProjectAlone, but for the concerts project in place of the
        // renovation.
        StandaloneData& data = standalone();
        setCurrentUserId(QStringLiteral("preview-user"));
        const QString concerts = *data.database->projectDao().findIdByName(QStringLiteral("Концерты"));
        stage.setScreen(new ProjectDetailScreen(data.scope, projectPageActions(data.scope), concerts));
        stage.render();
    });
    registry.add("project_menu", [](ScreenshotStage& stage) {
        // The page is rendered before the menu is built, so the window's width is settled when the
        // menu is placed against its right edge.
        StandaloneData& data = showProjectAlone(stage);
        const std::optional<ProjectEntry> project = data.database->projectDao().findById(data.projectId);
        QMenu* menu = buildProjectActionsMenu(stage.window(), data.scope, {}, *project, QStringLiteral("/browse"));
        // Shown inside the window so the picture holds it.
        menu->setWindowFlags(Qt::Widget);
        // Changing the parent hides a widget in Qt, so show() has to come after this. The size is
        // adjusted before the move because the position depends on the menu's width.
        menu->setParent(stage.window());
        menu->adjustSize();
        // Keeps 24 pixels free on the right, but never starts left of 8. A 240 pixel menu in a
        // 1280 pixel window lands at 1016; a 380 pixel menu in a 390 pixel window would get -14
        // and is held at 8.
        menu->move(std::max(8, stage.window()->width() - menu->width() - 24), 72);
        menu->show();
        menu->raise();
    });
    registry.add("project_form", [](ScreenshotStage& stage) {
        showProjectAlone(stage);
        ProjectFormOptions options;
        options.title = QStringLiteral("Новый проект");
        options.submitLabel = QStringLiteral("Создать");
        options.initialName = QStringLiteral("Дача");
        options.showFavorite = true;
        // The result callback does nothing, so submitting the form here would create no project
        // through it.
        showProjectFormDialog(stage.window(), options, [](std::optional<ProjectFormResult>) {});
    });
    registry.add("event_form", [](ScreenshotStage& stage) {
        StandaloneData& data = showProjectAlone(stage);
        showEventFormDialog(stage.window(), data.scope, data.projectId, QStringLiteral("Концерты"));
        // The fields are filled through the open form, found by type among the window's children.
        // This works only if the call above returns while the dialog is still up.
        if (auto* form = stage.window()->findChild<EventForm*>()) {
            form->titleField()->setText(QStringLiteral("Джазовый вечер в «Эрарте»"));
            form->setStartTime(QTime(19, 0));
            form->setEndTime(QTime(22, 30));
            form->feeField()->setText(QStringLiteral("2 500"));
        }
    });
    registry.add("template_gallery", [](ScreenshotStage& stage) {
        StandaloneData& data = showProjectAlone(stage);
        showTemplateGallery(stage.window(), data.scope, std::nullopt, {});
    });
    registry.add("template_preview", [](ScreenshotStage& stage) {
        StandaloneData& data = showProjectAlone(stage);
        showTemplateGallery(stage.window(), data.scope, std::nullopt, {});
        // The gallery is opened first and then told to preview the template that seedProjects
        // saved, read back through the same setting and codec.
        if (auto* gallery = stage.window()->findChild<TemplateGallery*>())
            gallery->preview(ProjectTemplate::decodeList(
                                 SettingsRepository(*data.database).readValue(kLocalTemplatesSettingKey))
                                 .first());
    });
    registry.add("template_editor", [](ScreenshotStage& stage) {
        StandaloneData& data = showProjectAlone(stage);
        // The callback reports success without storing the template, so it leaves the shared
        // database as it was.
        showTemplateEditor(stage.window(),
                           ProjectTemplate::decodeList(SettingsRepository(*data.database).readValue(kLocalTemplatesSettingKey))
                               .first(),
                           [](QWidget*, const ProjectTemplate&) { return true; });
    });
}

} // namespace korvane

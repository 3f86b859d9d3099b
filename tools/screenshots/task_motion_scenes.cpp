/*
 * Registers pictures of task rows, drag cards and the calendar that need no stored tasks: the rows
 * and events are built in memory and handed to the widgets. List and calendar scenes still need a
 * provider scope, so each takes a new one with an empty in-memory database from newStage().
 * Moments that would pass too quickly to catch are frozen by replacing the clock of the row
 * animations.
 */
#include "task_motion_scenes.h"

#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/calendar_layout.h"
#include "features/tasks/presentation/day_drag_feedback.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_animations.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_motion.h"
#include "shared/util/local_date_time.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace korvane {

namespace {

// The order of the members matters: each one is built from the one before, and destruction runs
// backwards, so the scope goes before the database whose raw pointer it holds, and the database
// before its connection.
struct MotionStage
{
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> database = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    MotionStage() { scope.overrideWithValue(databaseProvider, database.get()); }
};

// The static vector owns every stage until the program ends, so a widget can go on using its scope
// after the scene callback has returned. Each stage sits behind a unique_ptr, which keeps the
// returned pointer valid when the vector grows.
MotionStage* newStage()
{
    static std::vector<std::unique_ptr<MotionStage>> kept;
    kept.push_back(std::make_unique<MotionStage>());
    return kept.back().get();
}

// A made-up portrait: a soft gradient with a head and shoulders.
QImage portrait(QColor top, QColor bottom, QColor person)
{
    // A new QImage has undefined pixels; the gradient fill over the whole rectangle gives each of
    // them a value before the figure is drawn.
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 160);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(person);
    painter.drawEllipse(QRectF(52, 30, 56, 60));
    // The shoulders are an ellipse from y = 100 to 210 on a picture 160 high, so the lower part is
    // cut off and only a rounded top shows. Head and shoulders share the centre line: 52 + 56 / 2
    // and 20 + 120 / 2 are both 80.
    painter.drawEllipse(QRectF(20, 100, 120, 110));
    return image;
}

// The pictures the rows below point at, as if already fetched.
void seedPictures()
{
    // The cache is static because setShared() is given its address, and lists use it after this
    // function returns. Its callback answers false for every URL, so the scene's pictures are the
    // ones inserted here.
    static AvatarImageCache cache(nullptr, [](const QUrl&) { return false; }, QString());
    AvatarImageCache::setShared(&cache);
    // The key has to match the picture URL of the assignee letter for letter; the avatar scene
    // repeats both strings.
    cache.insert(QStringLiteral("https://backend.local/a/anna"), portrait(QColor(0xFFB7D3F2), QColor(0xFF7FA7D9), QColor(0xFF3B4A63)));
    cache.insert(QStringLiteral("https://backend.local/a/igor"), portrait(QColor(0xFFF6D7A7), QColor(0xFFE3A86B), QColor(0xFF5A3B2A)));
}

// The caller picks the id, so a scene can address the row later, as the animation scene does with
// m1 to m3. The edit callback may be left out.
TaskListRow row(const QString& id, const QString& title, const std::function<void(TaskEntry&, TaskListRow&)>& edit = {})
{
    TaskEntry task;
    task.id = id;
    task.title = title;
    task.updatedAt = QDateTime::currentDateTime();
    // The row keeps its task compact: the task is edited whole, then handed over.
    TaskListRow result;
    if (edit)
        edit(task, result);
    // The task is assigned after the edit; done earlier, changes the callback makes to the task
    // would never reach the row. Changes to the row itself, such as the project name or the
    // assignee, are made on it directly.
    result.task = task;
    return result;
}

// Setting the page as the screen hands it and the list to the stage's window. The data is not
// owned by either and must outlive the list, which holds for stages from newStage().
TaskListView* listOn(ScreenshotStage& stage, MotionStage* data)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* list = new TaskListView(taskViewEnvironment(data->scope), page);
    layout->addWidget(list);
    stage.setScreen(page);
    return list;
}

} // namespace

// Declared ahead because the function is defined below its first use. It sits outside the unnamed
// namespace, as its definition does, so both name the same function.
void registerCalendarCreateScenes(ScreenshotRegistry& registry);

void registerTaskMotionScreenshotScenes(ScreenshotRegistry& registry)
{
    registerCalendarCreateScenes(registry);

    // The card carried to a day after a long press on the upcoming feed.
    registry.add(QStringLiteral("upcoming_drag_card"), [](ScreenshotStage& stage) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        const QList<std::pair<QString, int>> tasks{{QStringLiteral("Записаться к стоматологу"), 2},
                                                   {QStringLiteral("Подготовить квартальный отчёт для руководства и разослать его"), 1},
                                                   {QStringLiteral("Полить цветы"), 4}};
        for (const auto& [title, priority] : tasks) {
            TaskEntry task;
            task.title = title;
            task.priority = priority;
            auto* card = new QLabel(page);
            // The card is at most 342 wide and otherwise fits the window: 48 is the page's left
            // and right margin of 24 each, and the card's own margin comes off twice. In a window
            // 390 wide with a card margin of 10, that gives 390 - 48 - 20 = 322.
            card->setPixmap(dayDragFeedback(task, qMin(342, stage.window()->width() - 48 - 2 * dayDragFeedbackMargin()), 1.0));
            layout->addWidget(card);
        }
        // The stretch takes up the spare height, so the cards stay together at the top.
        layout->addStretch(1);
        stage.setScreen(page);
    });
    // Assignees with a picture, and one whose picture is not there (initials).
    registry.add(QStringLiteral("task_row_avatars"), [](ScreenshotStage& stage) {
        // The pictures go into the shared cache before the list exists, so the rows can find them
        // from their first paint.
        seedPictures();
        TaskListView* list = listOn(stage, newStage());
        const QDate today = QDate::currentDate();
        list->setRows({
            TaskListRow::header(QStringLiteral("Ответственные"), 3),
            row(QStringLiteral("a1"), QStringLiteral("Согласовать смету на плитку"), [&](TaskEntry& t, TaskListRow& r) {
                r.projectName = QStringLiteral("Ремонт кухни");
                t.dueDate = localDateTime(today.addDays(1), QTime(0, 0));
                r.setAssignee(TaskTileAssignee{QStringLiteral("Анна Смирнова"), QStringLiteral("user-anna"),
                                              QStringLiteral("https://backend.local/a/anna")});
            }),
            row(QStringLiteral("a2"), QStringLiteral("Заказать доставку материалов"), [&](TaskEntry& t, TaskListRow& r) {
                r.projectName = QStringLiteral("Ремонт кухни");
                t.priority = 2;
                r.setAssignee(TaskTileAssignee{QStringLiteral("Игорь Волков"), QStringLiteral("user-igor"),
                                              QStringLiteral("https://backend.local/a/igor")});
            }),
            row(QStringLiteral("a3"), QStringLiteral("Проверить счёт от подрядчика"), [&](TaskEntry&, TaskListRow& r) {
                r.projectName = QStringLiteral("Ремонт кухни");
                r.setAssignee(TaskTileAssignee{QStringLiteral("Мария Кузнецова"), QStringLiteral("user-maria"),
                                              QStringLiteral("https://backend.local/a/not-loaded")});
            }),
        });
    });

    // Rows part-way through: the mark popping in, a completed row fading out, and a
    // swiped row springing back (narrow window).
    registry.add(QStringLiteral("task_row_motion"), [](ScreenshotStage& stage) {
        TaskListView* list = listOn(stage, newStage());
        list->setRows({
            TaskListRow::header(QStringLiteral("Анимации строк"), 3),
            row(QStringLiteral("m1"), QStringLiteral("Отметка появляется"), [](TaskEntry& t, TaskListRow&) { t.isCompleted = true; }),
            row(QStringLiteral("m2"), QStringLiteral("Выполненная строка уходит"), [](TaskEntry& t, TaskListRow&) { t.isCompleted = true; }),
            row(QStringLiteral("m3"), QStringLiteral("Строка возвращается после свайпа")),
        });
        TaskRowAnimations& animations = list->rowAnimations();
        auto now = std::make_shared<qint64>(0);
        // The animations read their time from a shared counter in place of a real clock. The
        // lambda holds its own reference, so the counter lives on after the scene returns. All
        // three start at 0 and the counter then moves to 70, so the picture shows them at that
        // point however long rendering takes.
        animations.setClock([now] { return *now; });
        // Reduced motion is switched off just around the three starts and on again right after, so
        // the settling of this stage and the scenes that follow run with it on.
        AppMotion::setReducedOverride(false);
        animations.start(TaskRowAnimations::Kind::Check, QStringLiteral("m1"));
        animations.start(TaskRowAnimations::Kind::FadeOut, QStringLiteral("m2"));
        animations.start(TaskRowAnimations::Kind::SpringBack, QStringLiteral("m3"), 140);
        AppMotion::setReducedOverride(true);
        *now = 70;
    });
}

// The calendar of an event project scrolled to the selected day: the day's
// add buttons, and the empty day's own offer.
void registerCalendarCreateScenes(ScreenshotRegistry& registry)
{
    // Two scenes share one body; the flag is captured by value because the loop variable is gone
    // by the time a scene runs.
    for (const bool empty : {false, true}) {
        registry.add(empty ? QStringLiteral("calendar_create_empty_day") : QStringLiteral("calendar_create_buttons"),
                     [empty](ScreenshotStage& stage) {
            MotionStage* data = newStage();
            auto* calendar = new CalendarLayout(taskViewEnvironment(data->scope));
            const QDate today = QDate::currentDate();
            QList<TaskEntry> events;
            // Events fall today, in 3 days and in 9 days. Tomorrow stays free, and that is the day
            // the empty variant selects.
            const QList<std::pair<int, QString>> samples{{0, QStringLiteral("Джаз в «Эрмитаже»")},
                                                         {3, QStringLiteral("Органный вечер")},
                                                         {9, QStringLiteral("Рок-фестиваль")}};
            for (const auto& [days, title] : samples) {
                TaskEntry task;
                // The title doubles as the id, so the sample titles must differ from each other.
                task.id = title;
                task.title = title;
                task.dueDate = localDateTime(today.addDays(days), QTime(19, 0));
                task.endsAt = localDateTime(today.addDays(days), QTime(21, 30));
                task.location = QStringLiteral("Дом музыки");
                task.updatedAt = QDateTime::currentDateTime();
                events << task;
            }
            calendar->setTasks(events, TaskRowContext());
            // Both callbacks do nothing; they are passed so that the calendar has create actions
            // to offer.
            calendar->setCreateActions([](const QDate&) {}, [](const QDate&) {});
            if (empty)
                calendar->selectDay(today.addDays(1));
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(24, 24, 24, 24);
            layout->addWidget(calendar);
            stage.setScreen(page);
            // Called for its settling, and the image is dropped. The scroll bar's maximum follows
            // from the layout, so reading it before the page has been laid out could stop the
            // scroll short of the end.
            stage.render();
            calendar->verticalScrollBar()->setValue(calendar->verticalScrollBar()->maximum());
        });
    }
}

} // namespace korvane

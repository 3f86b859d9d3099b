#include "notification_scenes.h"

#include "app/shell_preview.h"
#include "database/korvane_database.h"
#include "screenshot_registry.h"
#include "screenshot_stage.h"

namespace korvane {

namespace {

const QString kUser = QStringLiteral("preview-user");

void seedPeopleAndTasks(KorvaneDatabase& db)
{
    db.insert(db.projects(), ProjectsCompanion::insert(QStringLiteral("proj-office"), QStringLiteral("Переезд офиса")));
    const struct { const char* id; const char* name; const char* email; } people[] = {
        {"user-boris", "Борис Котов", "boris@example.ru"},
        {"user-vera", "Вера Соколова", "vera@example.ru"},
        {"user-ilya", "", "ilya.petrov@example.ru"},
    };
    for (const auto& person : people) {
        ProfilesCompanion profile = ProfilesCompanion::insert(QString::fromUtf8(person.id));
        if (*person.name)
            profile.displayName = QString::fromUtf8(person.name);
        profile.email = QString::fromUtf8(person.email);
        db.insert(db.profiles(), profile);
    }
    const struct { const char* id; const char* title; bool inProject; } tasks[] = {
        {"task-plan", "Согласовать план рассадки", true},
        {"task-movers", "Заказать грузчиков на субботу", true},
        {"task-report", "Квартальный отчёт", false},
        {"task-wifi", "Проверить Wi-Fi в новой переговорной", true},
    };
    for (const auto& task : tasks) {
        TasksCompanion row = TasksCompanion::insert(QString::fromUtf8(task.id), QString::fromUtf8(task.title));
        if (task.inProject)
            row.projectId = QStringLiteral("proj-office");
        db.insert(db.tasks(), row);
    }
}

void seedMentions(KorvaneDatabase& db)
{
    seedPeopleAndTasks(db);
    const QDateTime now = QDateTime::currentDateTime();
    const struct { const char* id; const char* task; const char* author; const char* body; qint64 minutesAgo; bool read; } rows[] = {
        {"m1", "task-plan", "user-boris", "@Анна Смирнова посмотри, пожалуйста, второй вариант - там больше места у окна.", 25, false},
        {"m2", "task-movers", "user-vera", "@Анна Смирнова грузчики подтвердили 10:00, нужен пропуск на парковку.", 60 * 26, false},
        {"m3", "task-report", "user-ilya", "@Анна Смирнова добавь, пожалуйста, цифры по марту.", 60 * 24 * 12, true},
        {"m4", "task-wifi", "user-gone", "@Анна Смирнова роутер привезут в четверг.", 60 * 24 * 40, true},
    };
    for (const auto& row : rows) {
        const QString commentId = QStringLiteral("comment-") + QString::fromUtf8(row.id);
        TaskCommentsCompanion comment =
            TaskCommentsCompanion::insert(commentId, QString::fromUtf8(row.task), QString::fromUtf8(row.body));
        comment.userId = QString::fromUtf8(row.author);
        db.insert(db.taskComments(), comment);
        TaskCommentMentionsCompanion mention =
            TaskCommentMentionsCompanion::insert(QString::fromUtf8(row.id), commentId, QString::fromUtf8(row.task), kUser);
        mention.mentionedByUserId = QString::fromUtf8(row.author);
        mention.displayLabel = QStringLiteral("Анна Смирнова");
        mention.createdAt = now.addSecs(-row.minutesAgo * 60);
        if (QString::fromUtf8(row.task) != QLatin1String("task-report"))
            mention.projectId = QStringLiteral("proj-office");
        if (row.read)
            mention.readAt = now;
        db.insert(db.taskCommentMentions(), mention);
    }
}

void seedNotifications(KorvaneDatabase& db)
{
    seedPeopleAndTasks(db);
    const QDateTime now = QDateTime::currentDateTime();
    const struct { const char* type; const char* title; const char* body; const char* task; qint64 minutesAgo; bool read; } rows[] = {
        {"mention", "Борис Котов упомянул вас", "Посмотри, пожалуйста, второй вариант рассадки.", "task-plan", 12, false},
        {"assigned", "Вам назначили задачу «Заказать грузчиков на субботу»", "", "task-movers", 95, false},
        {"role_changed", "Ваша роль в проекте «Переезд офиса»: администратор", "", "", 60 * 30, false},
        {"comment", "Новый комментарий к задаче «Квартальный отчёт»", "Вера: цифры по марту уже в таблице.", "task-report", 60 * 24 * 3, true},
        {"pinned_info", "Важное в проекте «Переезд офиса»", "Ключи от нового офиса - у охраны на первом этаже.", "", 60 * 24 * 20, true},
        {"member_added", "Илья присоединился к проекту «Переезд офиса»", "", "", 60 * 24 * 400, true},
    };
    int index = 0;
    for (const auto& row : rows) {
        const QString id = QStringLiteral("note-%1").arg(index++);
        NotificationsCompanion entry =
            NotificationsCompanion::insert(QString::fromUtf8(row.type), QString::fromUtf8(row.title), id);
        entry.id = id;
        entry.userId = kUser;
        if (*row.body)
            entry.body = QString::fromUtf8(row.body);
        if (*row.task)
            entry.taskId = QString::fromUtf8(row.task);
        entry.projectId = QStringLiteral("proj-office");
        entry.createdAt = now.addSecs(-row.minutesAgo * 60);
        if (row.read)
            entry.readAt = now;
        db.insert(db.notifications(), entry);
    }
}

ShellPreview* preview(const QString& location, std::function<void(KorvaneDatabase&)> seed)
{
    ShellPreviewOptions options;
    options.seed = std::move(seed);
    return new ShellPreview(location, options);
}

} // namespace

void registerNotificationScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("mentions_inbox", [](ScreenshotStage& stage) { stage.setScreen(preview(QStringLiteral("/mentions"), &seedMentions)); });
    registry.add("mentions_empty", [](ScreenshotStage& stage) { stage.setScreen(preview(QStringLiteral("/mentions"), {})); });
    registry.add("notification_center", [](ScreenshotStage& stage) {
        stage.setScreen(preview(QStringLiteral("/notifications"), &seedNotifications));
    });
    registry.add("notification_center_empty", [](ScreenshotStage& stage) {
        stage.setScreen(preview(QStringLiteral("/notifications"), {}));
    });
}

} // namespace korvane

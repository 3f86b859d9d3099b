/*
 * Supplies the scenes for the mentions inbox, the notification centre and a task's attachments.
 * The first two open a ShellPreview at a route and hand it a seed function, both of which begin
 * with the same people and tasks before adding their own rows. The attachments scene bypasses the
 * shell: its page owns a private in-memory database, fills it and puts a single section on it.
 * Times are taken relative to now, so ages look the same on any day.
 */
#include "notification_scenes.h"

#include "app/shell_preview.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/attachments/presentation/task_attachments_section.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"

#include <QVBoxLayout>
#include "screenshot_registry.h"
#include "screenshot_stage.h"

namespace korvane {

namespace {

// The recipient of each mention and notification seeded here; rows for another user would belong
// to someone else's inbox.
const QString kUser = QStringLiteral("preview-user");

// Common ground for both inbox seeds. The ids used here are repeated as text in the rows of
// seedMentions and seedNotifications, so a renamed task or person must be renamed there too.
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
        // Looks at the first character, so an empty name counts as none. For user-ilya the display
        // name stays unset and the e-mail is all there is to show.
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
        // task-report is the one task left without a project.
        if (task.inProject)
            row.projectId = QStringLiteral("proj-office");
        db.insert(db.tasks(), row);
    }
}

// Each row becomes two records: a comment and a mention that points to it. Row m1 yields
// comment-m1 and mention m1, with the comment stored first so the mention refers to something that
// exists.
void seedMentions(KorvaneDatabase& db)
{
    seedPeopleAndTasks(db);
    const QDateTime now = QDateTime::currentDateTime();
    // The ages run from 25 minutes through 26 hours and 12 days to 40 days. The author user-gone
    // has no profile among the seeded people, which covers a mention whose writer can't be looked
    // up.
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
        // Minutes turned into seconds and taken off now: 60 * 26 is 1560 minutes, or 93600 seconds
        // back. The age is put on the mention; the comment is given no time here.
        mention.createdAt = now.addSecs(-row.minutesAgo * 60);
        // Mirrors inProject in seedPeopleAndTasks: the report is outside the project, so its
        // mention gets no project either. Changing one without the other would make the two
        // disagree.
        if (QString::fromUtf8(row.task) != QLatin1String("task-report"))
            mention.projectId = QStringLiteral("proj-office");
        // Unread rows leave the column unset, and the read ones all share the same moment.
        if (row.read)
            mention.readAt = now;
        db.insert(db.taskCommentMentions(), mention);
    }
}

void seedNotifications(KorvaneDatabase& db)
{
    seedPeopleAndTasks(db);
    const QDateTime now = QDateTime::currentDateTime();
    // One row per notification type, from 12 minutes to 400 days old, so the last one lies more
    // than a year back. An empty string in the body or task column means the row has none.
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
        // Numbers the rows note-0 to note-5 in table order, which keeps the ids unique without
        // listing them.
        const QString id = QStringLiteral("note-%1").arg(index++);
        NotificationsCompanion entry =
            NotificationsCompanion::insert(QString::fromUtf8(row.type), QString::fromUtf8(row.title), id);
        entry.id = id;
        entry.userId = kUser;
        // An empty body leaves the column unset instead of storing an empty text; the task below
        // is handled the same way.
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

// The empty scenes pass {} as the seed, which becomes an empty std::function, so none of the rows
// above are added. The widget is created without a parent and callers pass it straight to the
// stage.
ShellPreview* preview(const QString& location, std::function<void(KorvaneDatabase&)> seed)
{
    ShellPreviewOptions options;
    options.seed = std::move(seed);
    return new ShellPreview(location, options);
}

// The attachments block with its switch on, on a page of its own: a task's files
// in each upload state.
class AttachmentsPage : public QWidget
{
public:
    AttachmentsPage()
    {
        setObjectName(QStringLiteral("attachmentsPage"));
        // Makes the widget fill itself with the palette's Window colour. That colour is changed on
        // a copy, which has to be set back to take effect.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, AppColors::bg());
        setPalette(palette);
        // The order counts: the database goes into the scope and is filled before the section is
        // created, so the section finds its files from the start.
        m_scope.overrideWithValue(databaseProvider, m_database.get());
        seed();
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(24, 24, 24, 24);
        auto* section = new TaskAttachmentsSection(m_scope, QStringLiteral("task-plan"), QStringLiteral("proj-office"), true, this);
        section->setMaximumWidth(640);
        outer->addWidget(section);
        outer->addStretch(1);
    }

private:
    void seed()
    {
        KorvaneDatabase& db = *m_database;
        db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("task-plan"), QStringLiteral("Согласовать план рассадки")));
        // The ready file has no upload text and so lives in the attachments table alone. The three
        // pending ones also get an upload record, and just the failed one carries an error text.
        const struct { const char* name; qint64 size; const char* status; const char* upload; const char* error; } files[] = {
            {"План рассадки, 3 этаж.pdf", 2411724, "ready", nullptr, nullptr},
            {"Фото переговорной.jpg", 5872025, "pending", "uploading", nullptr},
            {"Смета на мебель.xlsx", 48230, "pending", "queued", nullptr},
            {"Договор аренды (скан).pdf", 14260633, "pending", "failed", "Нет сети"},
        };
        int index = 0;
        for (const auto& file : files) {
            // The index goes up right here, so the lines below see the next number. The first file
            // is att-0 with a string of 64 ones and a time one minute ahead of now; the fourth is
            // att-3 with 64 fours, four minutes ahead.
            const QString id = QStringLiteral("att-%1").arg(index++);
            AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("task-plan"), QString::fromUtf8(file.name),
                                                                    QStringLiteral("application/octet-stream"), file.size,
                                                                    QString(64, QLatin1Char('0' + index)));
            row.id = id;
            row.status = QString::fromUtf8(file.status);
            row.createdAt = QDateTime::currentDateTime().addSecs(index * 60);
            db.insert(db.attachments(), row);
            // A null here means the file has no upload under way, so the rest of the loop is
            // skipped.
            if (!file.upload)
                continue;
            // Repeats the attachment's id, name, size and 64-character string, so both records
            // describe one file. The index must not change between the two inserts or the strings
            // would differ.
            PendingAttachmentUploadsCompanion upload = PendingAttachmentUploadsCompanion::insert(
                id, QStringLiteral("task-plan"), QString::fromUtf8(file.name), QStringLiteral("application/octet-stream"),
                file.size, QString(64, QLatin1Char('0' + index)));
            upload.status = QString::fromUtf8(file.upload);
            if (file.error)
                upload.lastError = QString::fromUtf8(file.error);
            db.insert(db.pendingAttachmentUploads(), upload);
        }
    }

    // Declared in the order they depend on each other, as each is built from the one above. The
    // scope is last and is therefore destroyed before the database it points to.
    std::unique_ptr<SyncDatabase> m_sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> m_connection = std::make_unique<QueryConnection>(*m_sync);
    std::unique_ptr<KorvaneDatabase> m_database = std::make_unique<KorvaneDatabase>(*m_connection);
    ProviderScope m_scope;
};

} // namespace

void registerNotificationScreenshotScenes(ScreenshotRegistry& registry)
{
    // Each lambda creates its widget when it is run, so no page or database is built just by
    // registering the scenes.
    registry.add("mentions_inbox", [](ScreenshotStage& stage) { stage.setScreen(preview(QStringLiteral("/mentions"), &seedMentions)); });
    registry.add("mentions_empty", [](ScreenshotStage& stage) { stage.setScreen(preview(QStringLiteral("/mentions"), {})); });
    registry.add("notification_center", [](ScreenshotStage& stage) {
        stage.setScreen(preview(QStringLiteral("/notifications"), &seedNotifications));
    });
    registry.add("task_attachments", [](ScreenshotStage& stage) { stage.setScreen(new AttachmentsPage); });
    registry.add("notification_center_empty", [](ScreenshotStage& stage) {
        stage.setScreen(preview(QStringLiteral("/notifications"), {}));
    });
}

} // namespace korvane

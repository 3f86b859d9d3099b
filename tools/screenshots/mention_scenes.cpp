/*
 * Shows a task's comment composer with a mention half typed, once as it opens and once after a
 * press of Down. Both scenes share one seeded preview database, created on first use.
 * openWithMention sets a blank screen, loads the seeded task, opens its panel over the screen and
 * only then types, because the composer is looked up inside the stage's window.
 */
#include "mention_scenes.h"

#include "screenshot_registry.h"
#include "preview_database.h"
#include "screenshot_stage.h"

#include "database/daos/members_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/current_user.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextCursor>

namespace korvane {

namespace {

// Ties the seeded task, its comment and the lookup in openWithMention together.
const QString kTask = QStringLiteral("t-venue");

// Fills the database in the order the rows refer to each other: the project, then each profile
// with its membership, then the task and the comment on it. The id "u-me" is also the one given to
// PreviewDatabase.
void seed(KorvaneDatabase& db)
{
    ProjectsCompanion project = ProjectsCompanion::insert(QStringLiteral("p-event"), QStringLiteral("Корпоратив"));
    project.color = QStringLiteral("#C86DD7");
    project.userId = QStringLiteral("u-me");
    db.insert(db.projects(), project);
    struct Person
    {
        const char* id;
        const char* name;
        const char* email;
        const char* role;
    };
    // Two Igors: the suggestions tell them apart by their e-mail.
    for (const Person& person : {Person{"u-me", "Анна Смирнова", "anna@korvane.ru", "owner"},
                                 Person{"u-igor", "Игорь Петров", "igor.petrov@korvane.ru", "member"},
                                 Person{"u-igor2", "Игорь Петров", "i.petrov@agency.ru", "member"},
                                 Person{"u-irina", "Ирина Белова", "irina@korvane.ru", "admin"},
                                 Person{"u-ignat", "Игнат Лебедев", "ignat@korvane.ru", "viewer"},
                                 Person{"u-boris", "Борис Котов", "boris@korvane.ru", "member"}}) {
        // Ids and roles are plain ASCII, so Latin-1 reads them correctly. The names are Cyrillic
        // in UTF-8 and would come out garbled that way, hence fromUtf8 for them.
        ProfilesCompanion profile = ProfilesCompanion::insert(QLatin1String(person.id));
        profile.displayName = QString::fromUtf8(person.name);
        profile.email = QString::fromUtf8(person.email);
        db.insert(db.profiles(), profile);
        db.membersDao().addMember(QStringLiteral("p-event"), QLatin1String(person.id), QLatin1String(person.role));
    }
    TasksCompanion task = TasksCompanion::insert(kTask, QStringLiteral("Выбрать площадку для новогоднего корпоратива"));
    task.projectId = QStringLiteral("p-event");
    task.priority = qint64(2);
    task.dueDate = QDateTime(QDate::currentDate().addDays(3), QTime(12, 0));
    db.insert(db.tasks(), task);
    TaskCommentsCompanion comment = TaskCommentsCompanion::insert(
        QStringLiteral("cm-1"), kTask, QStringLiteral("Нашла три варианта на 60 человек, сметы приложу к задаче до пятницы."));
    comment.userId = QStringLiteral("u-irina");
    comment.projectId = QStringLiteral("p-event");
    // Three hours back is 10800 seconds, counted from the moment of seeding.
    comment.createdAt = QDateTime::currentDateTime().addSecs(-3 * 3600);
    db.insert(db.taskComments(), comment);
}

// The static seeds its data once and lives until the process ends, so the returned reference stays
// valid and both scenes see the same rows.
ProviderScope& previewScope()
{
    static PreviewDatabase preview(QStringLiteral("u-me"), &seed);
    return preview.scope();
}

// Types into the composer as a user would, so the suggestions follow the cursor.
void typeMention(QWidget* window)
{
    // Gives the freshly opened panel a chance to finish pending work before the composer is
    // searched for. If none is found, nothing is typed and the scene shows the panel as it is.
    QCoreApplication::processEvents();
    auto* composer = window->findChild<TaskCommentComposer*>();
    if (!composer)
        return;
    QPlainTextEdit* field = composer->field();
    field->setFocus();
    field->setPlainText(QStringLiteral("Посмотрите варианты, пожалуйста. @Иг"));
    // setPlainText leaves the cursor at the start, so it is moved behind "@Иг". Among the seeded
    // names both Игорь entries and Игнат begin with those letters, while Ирина does not.
    field->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    // Climbs to the nearest enclosing scroll area and scrolls it until the composer shows with 24
    // pixels to spare vertically. The break leaves any outer scroll area alone.
    for (QWidget* parent = composer->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
            scroll->ensureWidgetVisible(composer, 0, 24);
            break;
        }
    }
}

// The task's panel over a blank screen, "@Иг" typed into its composer.
void openWithMention(ScreenshotStage& stage)
{
    auto* blank = new QWidget;
    blank->setAttribute(Qt::WA_StyledBackground);
    blank->setObjectName(QStringLiteral("stageBlank"));
    stage.setScreen(blank);
    ProviderScope& scope = previewScope();
    KorvaneDatabase* db = scope.read(databaseProvider);
    // The result is dereferenced at once, which relies on seed() having stored the task under
    // kTask.
    showTaskDetailPanel(stage.window(), scope, *db->selectOne(db->tasks(), QStringLiteral("WHERE id = ?1"), {kTask}));
    typeMention(stage.window());
}

} // namespace

void registerMentionScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add(QStringLiteral("mention_suggestions"), [](ScreenshotStage& stage) { openWithMention(stage); });
    // Down moved the highlight to the second person; Enter would pick them.
    registry.add(QStringLiteral("mention_suggestions_keyboard"), [](ScreenshotStage& stage) {
        openWithMention(stage);
        if (auto* composer = stage.window()->findChild<TaskCommentComposer*>()) {
            // sendEvent delivers the key before it returns and does not take ownership, so the
            // event can live on the stack; postEvent would need one from the heap.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(composer->field(), &down);
        }
    });
}

} // namespace korvane

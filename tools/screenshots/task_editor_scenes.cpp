/*
 * Registers the pictures of the task panel, the quick-add form and the pickers. Scenes that need
 * data share one preview database, which previewScope() builds on first use from the rows of
 * insertSample(). Each scene first puts a blank widget on the stage, then opens its dialog or
 * sheet on the stage's window. The scenes find their rows by the literal ids written in
 * insertSample(), so an id changed there has to change in the scenes too.
 */
#include "task_editor_scenes.h"

#include "screenshot_registry.h"
#include "preview_database.h"
#include "screenshot_stage.h"

#include "database/daos/members_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/current_user.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/presentation/recurrence_picker.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/presentation/spread_by_days_sheet.h"
#include "features/tasks/presentation/subtask_editor_sheet.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QAbstractButton>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QWidget>

namespace korvane {

namespace {

// Takes the row by value, lets the callback set optional fields on that copy and returns it, so a
// companion can be built and filled inside a single insert call.
template<typename Companion, typename Edit>
Companion edited(Companion row, Edit edit)
{
    edit(row);
    return row;
}

// Dates are counted from the current day, so the samples keep their distance from today whenever
// the pictures are taken: dayAt(1, 10, 30) is tomorrow at 10:30, and dayAt(4) is midnight at the
// start of the fourth day from now.
QDateTime dayAt(int days, int hour = 0, int minute = 0)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, minute));
}

// Writes rows before the rows that point at them: projects, people and labels, then the full task
// with its labels, subtasks, comments and mention, and last the bare task and the conflicting one.
// Links are plain string ids, so both ends of a link must be spelled alike.
void insertSample(KorvaneDatabase& db)
{
    db.insert(db.projects(), edited(ProjectsCompanion::insert(QStringLiteral("p-work"), QStringLiteral("Работа")), [](ProjectsCompanion& p) {
        p.color = QStringLiteral("#4D8DFF");
        p.userId = QStringLiteral("u-me");
    }));
    db.insert(db.projects(), edited(ProjectsCompanion::insert(QStringLiteral("p-home"), QStringLiteral("Дом")), [](ProjectsCompanion& p) {
        p.color = QStringLiteral("#2BB673");
    }));
    db.insert(db.projects(), edited(ProjectsCompanion::insert(QStringLiteral("p-trip"), QStringLiteral("Поездка в Казань")), [](ProjectsCompanion& p) {
        p.color = QStringLiteral("#FFB84D");
    }));
    // Ids and roles are ASCII and are read as Latin-1 below; names hold Cyrillic and must go
    // through fromUtf8, or they would come out garbled.
    struct Person
    {
        const char* id;
        const char* name;
        const char* email;
        const char* role;
    };
    for (const Person& person : {Person{"u-me", "Анна Смирнова", "anna@korvane.ru", "owner"},
                                 Person{"u-igor", "Игорь Петров", "igor@korvane.ru", "member"},
                                 Person{"u-maria", "Мария Ковалёва", "maria@korvane.ru", "admin"}}) {
        db.insert(db.profiles(), edited(ProfilesCompanion::insert(QLatin1String(person.id)), [&](ProfilesCompanion& p) {
            p.displayName = QString::fromUtf8(person.name);
            p.email = QString::fromUtf8(person.email);
        }));
        // Everyone joins p-work, the project of the full task, so its assignee and the authors of
        // its comments are all members of that project.
        db.membersDao().addMember(QStringLiteral("p-work"), QLatin1String(person.id), QLatin1String(person.role));
    }
    // The label's id is "l-" plus its name, such as "l-финансы". The task's label rows further
    // down repeat these ids by hand, so renaming a label here breaks its link to the task.
    for (const char* label : {"отчёты", "срочно", "созвоны", "финансы"})
        db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l-") + QString::fromUtf8(label), QString::fromUtf8(label)));

    db.insert(db.tasks(), edited(TasksCompanion::insert(QStringLiteral("t-full"), QStringLiteral("Подготовить квартальный отчёт для совета директоров"))
                              , [](TasksCompanion& t) {
                                  t.note = QStringLiteral("Свести выручку по регионам, добавить сравнение с прошлым кварталом.\nЧерновик — в общей папке «Отчёты».");
                                  t.projectId = QStringLiteral("p-work");
                                  t.priority = qint64(1);
                                  t.dueDate = dayAt(1, 10, 30);
                                  t.deadline = dayAt(4);
                                  t.reminderAt = dayAt(1, 9, 0);
                                  t.recurrenceRule = QStringLiteral("monthly:3:28");
                                  t.assigneeUserId = QStringLiteral("u-igor");
                              }));
    for (const char* label : {"l-отчёты", "l-финансы"})
        db.insert(db.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-") + QString::fromUtf8(label), QStringLiteral("t-full"), QString::fromUtf8(label)));
    // A dueIn of -99 stands for a subtask without a date; other values are days from today.
    struct Subtask
    {
        const char* title;
        bool done;
        int dueIn;
        int priority;
    };
    // One counter makes both the id and the sort position, so the subtasks become c-0 to c-3 in
    // the order listed. The subtask editor scene opens c-2, which means that inserting or
    // reordering entries here changes what that scene shows.
    int order = 0;
    for (const Subtask& item : {Subtask{"Выгрузить продажи из CRM", true, -1, 4}, Subtask{"Сверить цифры с бухгалтерией", true, -99, 2},
                                Subtask{"Собрать графики по регионам", false, 0, 1}, Subtask{"Написать выводы и план на следующий квартал", false, 2, 4}}) {
        db.insert(db.taskCheckItems(), edited(TaskCheckItemsCompanion::insert(QStringLiteral("c-%1").arg(order), QStringLiteral("t-full"), QString::fromUtf8(item.title))
                                           , [&](TaskCheckItemsCompanion& c) {
                                               c.isCompleted = item.done;
                                               c.sortOrder = qint64(order);
                                               c.priority = qint64(item.priority);
                                               // The subtask due today gets 15:00 and the other
                                               // dated ones midnight: dueIn 0 gives today at 15:00,
                                               // 2 gives the day after tomorrow at 00:00, and -99
                                               // fails the test and leaves the date unset.
                                               if (item.dueIn > -99)
                                                   c.dueDate = dayAt(item.dueIn, item.dueIn == 0 ? 15 : 0);
                                           }));
        ++order;
    }
    struct Comment
    {
        const char* user;
        const char* body;
        int daysAgo;
    };
    int n = 0;
    for (const Comment& comment : {Comment{"u-igor", "Цифры за март пришлют только в среду, учти при планировании.", 2},
                                   Comment{"u-me", "@Игорь Петров договорились, тогда сдвину сверку на четверг.", 1},
                                   Comment{"u-maria", "Добавьте, пожалуйста, слайд с расходами на маркетинг.", 0}}) {
        db.insert(db.taskComments(), edited(TaskCommentsCompanion::insert(QStringLiteral("m-%1").arg(n), QStringLiteral("t-full"), QString::fromUtf8(comment.body))
                                         , [&](TaskCommentsCompanion& c) {
                                             c.userId = QString::fromLatin1(comment.user);
                                             c.projectId = QStringLiteral("p-work");
                                             // Each comment goes back its days and then n + 1
                                             // hours: the first is 2 days and 1 hour old, the
                                             // second 1 day and 2 hours, the third 3 hours. The
                                             // times therefore rise in the same order as the ids
                                             // m-0, m-1 and m-2.
                                             c.createdAt = QDateTime::currentDateTime().addDays(-comment.daysAgo).addSecs(-3600 * (n + 1));
                                         }));
        ++n;
    }
    // Belongs to m-1, the second comment, whose text opens with the mention. The label repeats the
    // name as it stands after the @ in that text.
    db.insert(db.taskCommentMentions(), edited(TaskCommentMentionsCompanion::insert(QStringLiteral("mm-1"), QStringLiteral("m-1"), QStringLiteral("t-full"), QStringLiteral("u-igor"))
                                             , [](TaskCommentMentionsCompanion& m) { m.displayLabel = QStringLiteral("Игорь Петров"); }));

    db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("t-empty"), QStringLiteral("Позвонить в сервисный центр")));
    db.insert(db.tasks(), edited(TasksCompanion::insert(QStringLiteral("t-conflict"), QStringLiteral("Забронировать переговорную на пятницу"))
                              , [](TasksCompanion& t) {
                                  t.projectId = QStringLiteral("p-work");
                                  t.dueDate = dayAt(3, 14, 0);
                              }));
    // For each field the JSON holds three values: base, next and server. The title's next value is
    // the title stored in the task row just above, while the server value differs from both; for
    // the due date, base and server are null and only next has a value.
    db.insert(db.taskEditConflicts(),
              TaskEditConflictsCompanion::insert(QStringLiteral("t-conflict"), 3, 4,
                                                 QStringLiteral(R"({"title":{"base":"Забронировать переговорную","next":"Забронировать переговорную на пятницу","server":"Забронировать большую переговорную"},"due_date":{"base":null,"next":"пятница, 14:00","server":null}})")));
}

// The database is a function static: built at the first call, then shared by every scene that asks
// for it. A scene that changed a row would change it for the scenes run after it.
ProviderScope& previewScope()
{
    static PreviewDatabase preview(QStringLiteral("u-me"), &insertSample);
    return preview.scope();
}

// The id must be one that insertSample() wrote, because the result of the query is dereferenced
// straight away.
TaskEntry taskOf(const QString& id)
{
    KorvaneDatabase* db = previewScope().read(databaseProvider);
    return *db->selectOne(db->tasks(), QStringLiteral("WHERE id = ?1"), {id});
}

// Gives the overlay an empty page to open over. The attribute asks for a styled background on the
// plain widget, and the object name lets a style sheet or a lookup address it.
void onBlank(ScreenshotStage& stage)
{
    auto* blank = new QWidget;
    blank->setAttribute(Qt::WA_StyledBackground);
    blank->setObjectName(QStringLiteral("stageBlank"));
    stage.setScreen(blank);
}

} // namespace

void registerTaskEditorScreenshotScenes(ScreenshotRegistry& registry)
{
    for (const auto& [name, id] : {std::pair{"task-panel-full", "t-full"}, std::pair{"task-panel-empty", "t-empty"},
                                   std::pair{"task-panel-conflict", "t-conflict"}}) {
        // The id is copied into a QString that the scene captures by value, since the scene may
        // run long after the loop has ended. The task itself is read when the scene runs, so
        // registering does not open the database.
        const QString taskId = QString::fromLatin1(id);
        registry.add(QString::fromLatin1(name), [taskId](ScreenshotStage& stage) {
            onBlank(stage);
            showTaskDetailPanel(stage.window(), previewScope(), taskOf(taskId));
        });
    }
    registry.add(QStringLiteral("task-quick-add"), [](ScreenshotStage& stage) {
        onBlank(stage);
        showQuickAddDialog(stage.window(), previewScope(), {});
        // The form is looked up by type once the dialog is open. The typed text carries a day and
        // time, a priority mark, the name of the p-home project and a repeat phrase; the reminder
        // is set by its own call, to tomorrow at 12:00, seven hours before the time in the text.
        if (auto* form = stage.window()->findChild<QuickAddDialogContent*>()) {
            form->titleField()->setText(QStringLiteral("Купить билеты в театр завтра 19:00 p1 #Дом каждую неделю"));
            form->chooseReminder(dayAt(1, 12, 0));
        }
    });
    registry.add(QStringLiteral("task-quick-add-empty"), [](ScreenshotStage& stage) {
        onBlank(stage);
        showQuickAddDialog(stage.window(), previewScope(), {});
    });
    registry.add(QStringLiteral("task-picker-reminder"), [](ScreenshotStage& stage) {
        onBlank(stage);
        // The last callback returns today at 14:20 whatever the clock says, so what the picker
        // derives from it has the same time of day in every run. The callback for the chosen time
        // does nothing.
        showReminderPicker(stage.window(), stage.window(), QTime(9, 0), [](const QDateTime&) {},
                           [] { return QDateTime(QDate::currentDate(), QTime(14, 20)); });
    });
    // The reminder's own day and time: the calendar step, and the time dialog above it.
    registry.add(QStringLiteral("task-picker-reminder-day"), [](ScreenshotStage& stage) {
        onBlank(stage);
        showReminderPicker(stage.window(), stage.window(), QTime(9, 0), [](const QDateTime&) {},
                           [] { return QDateTime(QDate::currentDate(), QTime(14, 20)); });
        // Pending events are handled before the click, so the button is pressed on a picker that
        // has had its first pass through the event loop. The button is found by object name, and
        // without it the scene stays at the picker's first step.
        QCoreApplication::processEvents();
        if (auto* custom = stage.window()->findChild<QAbstractButton*>(QStringLiteral("reminderCustom")))
            custom->click();
    });
    registry.add(QStringLiteral("task-picker-reminder-time"), [](ScreenshotStage& stage) {
        onBlank(stage);
        showTimePickerDialog(stage.window(), QTime(9, 30), QStringLiteral("Напоминание"));
    });
    registry.add(QStringLiteral("task-picker-recurrence"), [](ScreenshotStage& stage) {
        onBlank(stage);
        // The rule is written in the same colon-separated form as the one stored on t-full.
        showRecurrencePicker(stage.window(), stage.window(), QStringLiteral("weekly:2:mon,thu"), [](const RecurrencePickResult&) {});
    });
    registry.add(QStringLiteral("task-picker-date"), [](ScreenshotStage& stage) {
        onBlank(stage);
        showRescheduleSheet(stage.window(), previewScope(), {dayAt(1, 10, 30), true, QStringLiteral("Срок")},
                            [](std::optional<RescheduleResult>) {});
    });
    registry.add(QStringLiteral("task-picker-assignee"), [](ScreenshotStage& stage) {
        onBlank(stage);
        ProviderScope& scope = previewScope();
        // The holder is a hidden child of the window: it never appears in the picture and is
        // deleted together with the window, taking the row with it. Events run once between
        // building the row and opening the picker, so work the row has posted is delivered first.
        auto* holder = new QWidget(stage.window());
        holder->hide();
        auto* row = new TaskAssigneeRow(scope, taskOf(QStringLiteral("t-full")), holder);
        Q_UNUSED(row);
        QCoreApplication::processEvents();
        showAssigneePicker(stage.window(), scope, taskOf(QStringLiteral("t-full")));
    });
    registry.add(QStringLiteral("task-picker-subtask"), [](ScreenshotStage& stage) {
        onBlank(stage);
        KorvaneDatabase* db = previewScope().read(databaseProvider);
        // c-2 is the third subtask: not completed, due today at 15:00, priority 1.
        const auto item = db->selectOne(db->taskCheckItems(), QStringLiteral("WHERE id = ?1"), {QStringLiteral("c-2")});
        showSubtaskEditorSheet(stage.window(), previewScope(), item, std::nullopt);
    });
    registry.add(QStringLiteral("task-picker-spread"), [](ScreenshotStage& stage) {
        onBlank(stage);
        // Four days ahead is the same day as the deadline stored on t-full.
        showSpreadByDaysSheet(stage.window(), previewScope(), dayAt(4), 2, QStringLiteral("t-full"));
    });
}

} // namespace korvane

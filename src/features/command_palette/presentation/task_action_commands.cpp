/*
 * Builds the palette pages that act on one task or on a set of selected tasks. Building a page
 * writes nothing: each command carries a closure with its own copies of the host and of the task
 * or ids, and the write happens when that closure runs. Field changes to a single task go through
 * guarded(), and per-task bulk changes through finishBulk(), which also updates the selection; the
 * bulk date change is one call with its own error handling. Pages hold a snapshot, so a task,
 * project list or selection that changes later needs a newly built page.
 */
#include "features/command_palette/presentation/task_action_commands.h"

#include "features/shell/domain/project_color.h"
#include "features/shell/domain/reminder_preset.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/domain/date_presets.h"
#include "features/tasks/domain/task_priority.h"
#include "shared/theme/app_colors.h"
#include "shared/util/local_date_time.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>

namespace korvane {

namespace {

const QString kSaveFailed = QStringLiteral("Не удалось сохранить изменения");

// The colour is in 0xAARRGGBB form, the order QColor::fromRgba() reads, so the leading FF makes it
// opaque.
struct PriorityRow
{
    TaskPriority priority;
    QString subtitle;
    quint32 argb;
};

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Its order is the order in which the rows are shown.
const QList<PriorityRow>& priorityRows()
{
    static const QList<PriorityRow> rows = {
        {TaskPriority::P1, QStringLiteral("Срочно"), 0xFFF0635E},
        {TaskPriority::P2, QStringLiteral("Высокий"), 0xFFFFB84D},
        {TaskPriority::P3, QStringLiteral("Средний"), 0xFF4D8DFF},
        {TaskPriority::P4, QStringLiteral("Без приоритета"), 0xFF8A8A8A},
    };
    return rows;
}

// Runs one write for the palette; a refusal or failure is told, never thrown into the
// event loop.
void guarded(const PaletteHost& host, const std::function<void()>& write)
{
    // Handlers are tried in order, so the one with a message for the user must stay ahead of the
    // general one. Other standard exceptions only reach the log with their own text, and the user
    // gets the fixed message.
    try {
        write();
    } catch (const UserFacingError& error) {
        if (host.showMessage)
            host.showMessage(error.message());
    } catch (const std::exception& error) {
        qWarning() << "palette action failed:" << error.what();
        if (host.showMessage)
            host.showMessage(kSaveFailed);
    }
}

// Makes a command that opens another page: it sets subpage and leaves run as it was, while
// runCommand() does the reverse. The row delegate draws its chevron for commands with a subpage.
PaletteCommand pageCommand(const QString& id, const QString& title, AppIcon icon, CommandGroup group,
                           const QStringList& keywords, std::shared_ptr<const PaletteSubpage> page,
                           std::optional<QString> subtitle = std::nullopt)
{
    PaletteCommand command;
    command.id = id;
    command.title = title;
    command.subtitle = std::move(subtitle);
    command.icon = icon;
    command.group = group;
    command.keywords = keywords;
    command.subpage = std::move(page);
    return command;
}

PaletteCommand runCommand(const QString& id, const QString& title, AppIcon icon, CommandGroup group,
                          std::function<void()> run, const QStringList& keywords = {},
                          std::optional<QColor> color = std::nullopt, std::optional<QString> subtitle = std::nullopt)
{
    PaletteCommand command;
    command.id = id;
    command.title = title;
    command.subtitle = std::move(subtitle);
    command.icon = icon;
    command.color = color;
    command.group = group;
    command.keywords = keywords;
    command.run = std::move(run);
    return command;
}

// Both the single and the bulk page use this, and differ in the prefix and in what apply does. A
// priority whose value is 2 under the prefix "task.priority" gets the id "task.priority.p2" and a
// title ending in 2.
QList<PaletteCommand> priorityCommands(const QString& prefix, CommandGroup group,
                                       const std::function<void(TaskPriority)>& apply)
{
    QList<PaletteCommand> commands;
    for (const PriorityRow& row : priorityRows()) {
        const int value = taskPriorityValue(row.priority);
        // apply is copied into each command because the parameter is a reference and the commands
        // outlive this call.
        commands.append(runCommand(prefix + QStringLiteral(".p") + QString::number(value),
                                   QStringLiteral("Приоритет ") + QString::number(value), AppIcon::FlagFilled, group,
                                   [apply, priority = row.priority] { apply(priority); }, {},
                                   QColor::fromRgba(row.argb), row.subtitle));
    }
    return commands;
}

// Only stores build, without calling it, so a page's rows are made when its list is asked for.
// Anything build needs must be captured by value, since it runs after the function that made the
// page has returned.
std::shared_ptr<const PaletteSubpage> page(const QString& title, const QString& hint,
                                           std::function<QList<PaletteCommand>()> build)
{
    return std::make_shared<const PaletteSubpage>(PaletteSubpage{title, hint, std::move(build)});
}

// The task page's date and deadline pages share everything but the field.
std::shared_ptr<const PaletteSubpage> taskDatePage(const PaletteHost& host, const TaskEntry& task, bool deadline)
{
    const QString prefix = deadline ? QStringLiteral("task.deadline") : QStringLiteral("task.due");
    // Taken when the page is made and used only to choose the day on which the calendar opens.
    const std::optional<QDateTime> current = deadline ? task.deadline : task.dueDate;
    // The outer closure copies host and id because it runs long after this function returns. The
    // inner one may capture by reference, since guarded() calls it before returning.
    auto set = [host, id = task.id, deadline](const std::optional<QDateTime>& day) {
        guarded(host, [&] {
            if (deadline)
                host.tasks().setDeadline(id, day);
            else
                host.tasks().setDueDate(id, day);
        });
    };
    return page(deadline ? QStringLiteral("Дедлайн") : QStringLiteral("Дата"),
                deadline ? QStringLiteral("Жёсткий срок…") : QStringLiteral("Когда выполнить…"),
                [host, prefix, current, set] {
                    // The current date is read each time the list is built, so a page made before
                    // midnight and listed after it offers the new day. The reminder presets, in
                    // contrast, are fixed when their page is made.
                    return datePresetCommands(
                        prefix, CommandGroup::Task, QDate::currentDate(), [set](const QDateTime& day) { set(day); },
                        [host, current, set] {
                            // The calendar receives just the day: a current value of 10 May 14:00
                            // opens it on 10 May, and the time of day is not passed on. With no
                            // current value it gets no initial day.
                            if (host.pickDate)
                                host.pickDate(current ? std::optional<QDate>(current->date()) : std::nullopt,
                                              [set](const QDateTime& day) { set(day); });
                        },
                        [set] { set(std::nullopt); });
                });
}

std::shared_ptr<const PaletteSubpage> reminderPage(const PaletteHost& host, const TaskEntry& task)
{
    // The preset moments are fixed when the task page's list is built.
    const QList<std::pair<QString, QDateTime>> presets = reminderPresets(QDateTime::currentDateTime());
    return page(QStringLiteral("Напоминание"), QStringLiteral("Когда напомнить…"), [host, task, presets] {
        // Icons are matched to presets by position, so both lists must keep the same order.
        // value() returns a default-constructed icon if a preset is added without one, where at()
        // would fail.
        const QList<AppIcon> icons = {AppIcon::TimeLapse, AppIcon::Twilight, AppIcon::Sun};
        QList<PaletteCommand> commands;
        for (int i = 0; i < presets.size(); ++i) {
            const auto& [label, when] = presets.at(i);
            // The label is part of the id, so the evening preset has one id while it means today
            // and another once it means tomorrow.
            commands.append(runCommand(QStringLiteral("task.reminder.") + label, label, icons.value(i), CommandGroup::Task,
                                       [host, id = task.id, when] {
                                           guarded(host, [&] { host.tasks().setReminderAt(id, when); });
                                       }));
        }
        commands.append(runCommand(QStringLiteral("task.reminder.custom"), QStringLiteral("Выбрать время…"),
                                   AppIcon::Clock, CommandGroup::Task, [host, task] {
                                       if (!host.pickDateTime)
                                           return;
                                       // Starts from the reminder the task had when the page was
                                       // made. Without one it starts from the current time, read
                                       // when the command runs and not when the list was built.
                                       host.pickDateTime(task.reminderAt.value_or(QDateTime::currentDateTime()),
                                                         [host, id = task.id](const QDateTime& when) {
                                                             guarded(host, [&] { host.tasks().setReminderAt(id, when); });
                                                         });
                                   }));
        // The row for removing a reminder appears only if the snapshot has one to remove.
        if (task.reminderAt)
            commands.append(runCommand(QStringLiteral("task.reminder.clear"), QStringLiteral("Убрать напоминание"),
                                       AppIcon::BellOff, CommandGroup::Task, [host, id = task.id] {
                                           guarded(host, [&] { host.tasks().setReminderAt(id, std::nullopt); });
                                       }));
        return commands;
    });
}

std::shared_ptr<const PaletteSubpage> projectPage(const PaletteHost& host, const TaskEntry& task,
                                                  const QList<ProjectEntry>& projects)
{
    // Leaves out the choice that would change nothing. For projects A and B, a task in A is
    // offered "no project" and B, while a task without a project is offered A and B.
    return page(QStringLiteral("Проект"), QStringLiteral("Выберите проект…"), [host, task, projects] {
        // An empty project id takes the task out of its project; the row for no project relies on
        // this.
        auto move = [host, id = task.id](const std::optional<QString>& projectId) {
            guarded(host, [&] { host.tasks().setProject(id, projectId); });
        };
        QList<PaletteCommand> commands;
        if (task.projectId)
            commands.append(runCommand(QStringLiteral("task.project.none"), QStringLiteral("Без проекта (Входящие)"),
                                       AppIcon::Inbox, CommandGroup::Project, [move] { move(std::nullopt); }));
        for (const ProjectEntry& project : projects) {
            if (task.projectId && *task.projectId == project.id)
                continue;
            // The project's id is copied into the command, because project is a reference into the
            // list held by the build closure.
            commands.append(runCommand(QStringLiteral("task.project.") + project.id, project.name,
                                       AppIcon::Dot, CommandGroup::Project,
                                       [move, projectId = project.id] { move(projectId); }, {},
                                       paletteProjectColor(project.color)));
        }
        return commands;
    });
}

std::shared_ptr<const PaletteSubpage> assigneePage(const PaletteHost& host, const TaskEntry& task,
                                                   const std::optional<QString>& userId)
{
    // For the current user u1, an unassigned task offers only "assign to me", a task of u1 offers
    // only "unassign", and a task of u2 offers both. With neither a current user nor an assignee
    // the list is empty, which is why buildTaskActionsPage() then leaves this page out.
    return page(QStringLiteral("Исполнитель"), QStringLiteral("Назначить исполнителя…"), [host, task, userId] {
        auto assign = [host, id = task.id](const std::optional<QString>& assignee) {
            guarded(host, [&] { host.tasks().setAssignee(id, assignee); });
        };
        QList<PaletteCommand> commands;
        // The optionals are compared as a whole, so an unassigned task counts as different from
        // the current user.
        if (userId && task.assigneeUserId != userId)
            commands.append(runCommand(QStringLiteral("task.assignee.me"), QStringLiteral("Назначить мне"),
                                       AppIcon::Person, CommandGroup::Task, [assign, userId] { assign(userId); }));
        if (task.assigneeUserId)
            commands.append(runCommand(QStringLiteral("task.assignee.none"), QStringLiteral("Снять назначение"),
                                       AppIcon::PersonOff, CommandGroup::Task, [assign] { assign(std::nullopt); }));
        return commands;
    });
}

// Runs a bulk write for every id, then drops the changed tasks from the selection and
// tells the counts when some failed (the failed ones stay selected for another try).
void finishBulk(const PaletteHost& host, const QStringList& ids, const std::function<void(const QString&)>& action)
{
    // The action has run for every id by the time this returns, which is what lets callers pass
    // actions that capture host by reference.
    const BulkRunOutcome outcome = runForAll(ids, action);
    // The selection is left alone when nothing succeeded, so the host is never asked to drop an
    // empty list.
    if (host.dropFromSelection && !outcome.done.isEmpty())
        host.dropFromSelection(outcome.done);
    // A run without failures gives no message, so full success is silent here.
    if (const auto message = bulkRunMessage(outcome); message && host.showMessage)
        host.showMessage(*message);
}

} // namespace

QColor paletteProjectColor(const QString& colorText)
{
    // fromRgba() keeps the alpha part of the value, which the QColor constructor taking a QRgb
    // would ignore.
    return QColor::fromRgba(projectColorArgb(colorText));
}

// The day comes in as a parameter, so the presets depend on the caller's today and not on the
// clock. The callbacks decide what is written: one set of rows serves a due date, a deadline and a
// bulk move.
QList<PaletteCommand> datePresetCommands(const QString& prefix, CommandGroup group, const QDate& today,
                                         std::function<void(const QDateTime&)> onDate, std::function<void()> onCustom,
                                         std::function<void()> onClear)
{
    const QList<std::tuple<QString, AppIcon, QDate>> presets = {
        {QStringLiteral("Сегодня"), AppIcon::CalendarDay, today},
        {QStringLiteral("Завтра"), AppIcon::Sun, presetTomorrow(today)},
        {QStringLiteral("В выходные"), AppIcon::Weekend, presetWeekend(today)},
        {QStringLiteral("Следующая неделя"), AppIcon::NextWeek, presetNextWeek(today)},
    };
    QList<PaletteCommand> commands;
    // Presets that fall on the same day are all kept; their labels differ, and so do their ids.
    for (const auto& [label, icon, day] : presets) {
        // Worked out here and not when the command runs, so choosing a row gives the day that was
        // meant when the list was built.
        const QDateTime midnight = localDateTime(day, QTime(0, 0));
        commands.append(runCommand(prefix + QLatin1Char('.') + label, label, icon, group,
                                   [onDate, midnight] { onDate(midnight); }));
    }
    commands.append(runCommand(prefix + QStringLiteral(".custom"), QStringLiteral("Выбрать дату…"),
                               AppIcon::CalendarMonth, group, std::move(onCustom)));
    // This row is added whether or not a date is set, since the function does not know the current
    // value; clearing must therefore be harmless to repeat for the caller.
    commands.append(runCommand(prefix + QStringLiteral(".clear"), QStringLiteral("Убрать дату"), AppIcon::Close, group,
                               std::move(onClear)));
    return commands;
}

// At 15:20 this offers 16:20, today at 18:00 and tomorrow at 9:00. At 20:00 the evening entry
// moves to the next day and its label changes with it.
QList<std::pair<QString, QDateTime>> reminderPresets(const QDateTime& now)
{
    const QDateTime evening = upcomingReminderAt(now, QTime(18, 0));
    // Once 18:00 has passed the evening preset is tomorrow's, and says so.
    const bool eveningToday = evening.date() == now.date();
    // The first entry is 3600 seconds ahead and may cross midnight: 23:30 gives 00:30. The last
    // one goes by calendar day, so at 00:30 it means 9:00 on the following date and not the same
    // morning.
    return {
        {QStringLiteral("Через час"), now.addSecs(3600)},
        {eveningToday ? QStringLiteral("Сегодня в 18:00") : QStringLiteral("Завтра в 18:00"), evening},
        {QStringLiteral("Завтра в 9:00"), localDateTime(now.date().addDays(1), QTime(9, 0))},
    };
}

// Each id has its own try block, so one failure does not stop the rest. If b throws among a, b and
// c, done holds a and c and failed holds b, both in input order.
BulkRunOutcome runForAll(const QStringList& ids, const std::function<void(const QString&)>& action)
{
    BulkRunOutcome outcome;
    for (const QString& id : ids) {
        try {
            action(id);
            // Must follow the action: a throw skips this line, so an id never lands in both lists.
            outcome.done.append(id);
        } catch (const std::exception& error) {
            qWarning() << "bulk palette action failed for" << id << ":" << error.what();
            outcome.failed.append(id);
        }
    }
    return outcome;
}

std::optional<QString> bulkRunMessage(const BulkRunOutcome& outcome)
{
    // Checked first, so an outcome with both lists empty, as from no ids at all, also gives no
    // message.
    if (outcome.failed.isEmpty())
        return std::nullopt;
    // When everything failed the text carries no counts; they are given only for a mixed result,
    // such as 3 changed and 2 failed.
    if (outcome.done.isEmpty())
        return QStringLiteral("Не удалось изменить задачи");
    return QStringLiteral("Изменено задач: ") + QString::number(outcome.done.size()) + QStringLiteral(", не удалось: ")
        + QString::number(outcome.failed.size());
}

// The title, the completed state and the offered projects and assignee rows all come from the task
// as passed in. The sub-pages are made first and then shared by the rows, so rebuilding the main
// list does not make them again.
std::shared_ptr<const PaletteSubpage> buildTaskActionsPage(const TaskEntry& task, const PaletteHost& host,
                                                           const std::optional<QString>& currentUserId,
                                                           const QList<ProjectEntry>& projects)
{
    // Sub-pages are made once here, so their preset times are those of this moment.
    const auto priority = page(QStringLiteral("Приоритет"), QStringLiteral("Выберите приоритет…"), [host, id = task.id] {
        // The page supplies only the write; the rows come from the builder shared with the bulk
        // page.
        return priorityCommands(QStringLiteral("task.priority"), CommandGroup::Task, [host, id](TaskPriority value) {
            guarded(host, [&] { host.tasks().setPriority(id, value); });
        });
    });
    const auto due = taskDatePage(host, task, false);
    const auto deadline = taskDatePage(host, task, true);
    const auto reminder = reminderPage(host, task);
    const auto project = projectPage(host, task, projects);
    const auto assignee = assigneePage(host, task, currentUserId);
    // True exactly when the assignee page can have at least one row: a known user can take the
    // task or already holds it, and a present assignee can be removed.
    const bool offerAssignee = currentUserId.has_value() || task.assigneeUserId.has_value();

    // Copies the sub-page pointers, which keeps those pages alive as long as this one. host and
    // task are reference parameters, but capturing them by value copies the objects themselves.
    return page(task.title, QStringLiteral("Действие над задачей…"), [=] {
        const CommandGroup group = CommandGroup::Task;
        QList<PaletteCommand> commands;
        commands.append(runCommand(QStringLiteral("task.open"), QStringLiteral("Открыть задачу"), AppIcon::OpenInNew,
                                   group, [host, id = task.id] {
                                       // Calling an empty std::function throws, so each optional
                                       // host callback is tested first; a host that lacks one gets
                                       // a command that does nothing.
                                       if (host.navigate)
                                           host.navigate(QStringLiteral("/task/") + id);
                                   },
                                   {QStringLiteral("open"), QStringLiteral("открыть")}));
        // One flag decides the label, the icon, the colour and the value passed on, so they cannot
        // disagree. An open task asks for true, a completed one for false.
        const bool completed = task.isCompleted;
        commands.append(runCommand(QStringLiteral("task.complete"),
                                   completed ? QStringLiteral("Вернуть в работу") : QStringLiteral("Завершить задачу"),
                                   completed ? AppIcon::Replay : AppIcon::CheckCircleOutline, group,
                                   [host, task, completed] {
                                       if (host.actions.completeWithUndo)
                                           host.actions.completeWithUndo(task, !completed);
                                   },
                                   {QStringLiteral("complete"), QStringLiteral("done"), QStringLiteral("завершить"),
                                    QStringLiteral("выполнить")},
                                   completed ? std::nullopt : std::optional<QColor>(AppColors::success())));
        commands.append(pageCommand(QStringLiteral("task.priority"), QStringLiteral("Приоритет"), AppIcon::Flag, group,
                                    {QStringLiteral("priority"), QStringLiteral("приоритет")}, priority,
                                    QStringLiteral("P1–P4")));
        commands.append(pageCommand(QStringLiteral("task.due"), QStringLiteral("Дата"), AppIcon::CalendarDay, group,
                                    {QStringLiteral("date"), QStringLiteral("due"), QStringLiteral("дата"),
                                     QStringLiteral("срок")},
                                    due, QStringLiteral("Когда выполнить")));
        commands.append(pageCommand(QStringLiteral("task.deadline"), QStringLiteral("Дедлайн"), AppIcon::FlagCircle,
                                    group,
                                    {QStringLiteral("deadline"), QStringLiteral("дедлайн"), QStringLiteral("срок")},
                                    deadline, QStringLiteral("Жёсткий срок")));
        commands.append(pageCommand(QStringLiteral("task.reminder"), QStringLiteral("Напоминание"), AppIcon::Bell,
                                    group,
                                    {QStringLiteral("reminder"), QStringLiteral("напоминание"), QStringLiteral("alert")},
                                    reminder, QStringLiteral("Уведомление в нужное время")));
        commands.append(pageCommand(QStringLiteral("task.project"), QStringLiteral("Переместить в проект"),
                                    AppIcon::Folder, group,
                                    {QStringLiteral("project"), QStringLiteral("проект"), QStringLiteral("переместить")},
                                    project));
        // The other rows are always present; this one depends on there being something to choose.
        if (offerAssignee)
            commands.append(pageCommand(QStringLiteral("task.assignee"), QStringLiteral("Исполнитель"), AppIcon::Person,
                                        group,
                                        {QStringLiteral("assignee"), QStringLiteral("исполнитель"),
                                         QStringLiteral("назначить")},
                                        assignee));
        commands.append(runCommand(QStringLiteral("task.duplicate"), QStringLiteral("Дублировать задачу"), AppIcon::Copy,
                                   group, [host, task] {
                                       if (host.actions.duplicateWithToast)
                                           host.actions.duplicateWithToast(task);
                                   },
                                   {QStringLiteral("duplicate"), QStringLiteral("дублировать"), QStringLiteral("копия")}));
        commands.append(runCommand(QStringLiteral("task.archive"), QStringLiteral("Архивировать задачу"),
                                   AppIcon::Archive, group, [host, task] {
                                       if (host.actions.archiveWithUndo)
                                           host.actions.archiveWithUndo(task);
                                   },
                                   {QStringLiteral("archive"), QStringLiteral("архив")}));
        // Running the command only asks for confirmation. The deletion sits in the callback given
        // to confirm, so a host without confirm deletes nothing.
        commands.append(runCommand(QStringLiteral("task.delete"), QStringLiteral("Удалить задачу"), AppIcon::Delete,
                                   group, [host, task] {
                                       if (!host.confirm)
                                           return;
                                       host.confirm(QStringLiteral("Удалить задачу?"),
                                                    QStringLiteral("«") + task.title + QStringLiteral("» будет удалена."),
                                                    QStringLiteral("Удалить"), [host, task] {
                                                        if (host.actions.deleteWithToast)
                                                            host.actions.deleteWithToast(task);
                                                    });
                                   },
                                   {QStringLiteral("delete"), QStringLiteral("удалить")}, AppColors::danger()));
        return commands;
    });
}

// Every command works on the ids given here, and the title counts the same list. Selecting or
// dropping tasks later does not change what an existing page acts on.
std::shared_ptr<const PaletteSubpage> buildBulkActionsPage(const PaletteHost& host, const QList<ProjectEntry>& projects,
                                                           const QStringList& ids)
{
    const CommandGroup group = CommandGroup::Action;
    const auto priority = page(QStringLiteral("Приоритет"), QStringLiteral("Выберите приоритет…"), [host, ids, group] {
        return priorityCommands(QStringLiteral("bulk.priority"), group, [host, ids](TaskPriority value) {
            // The action refers to the host copy held by the enclosing closure, which is enough
            // because finishBulk() uses it before returning.
            finishBulk(host, ids, [&host, value](const QString& id) { host.tasks().setPriority(id, value); });
        });
    });
    const auto due = page(QStringLiteral("Дата"), QStringLiteral("Когда выполнить…"), [host, ids, group] {
        // One write for all: it either moves every task or none.
        auto reschedule = [host, ids](const std::optional<QDateTime>& day) {
            // finishBulk() does not fit here, as it would write task by task and could end half
            // done. On success all ids leave the selection, and on failure all stay in it.
            try {
                host.tasks().rescheduleTasks(ids, day);
                // Comes after the write and inside the try block, so a throwing write skips it and
                // the selection is kept.
                if (host.dropFromSelection)
                    host.dropFromSelection(ids);
            } catch (const std::exception& error) {
                qWarning() << "bulk reschedule failed:" << error.what();
                if (host.showMessage)
                    host.showMessage(QStringLiteral("Не удалось изменить задачи"));
            }
        };
        return datePresetCommands(
            QStringLiteral("bulk.due"), group, QDate::currentDate(), [reschedule](const QDateTime& day) { reschedule(day); },
            [host, reschedule] {
                // Only ids are known here, not the tasks' dates, so the calendar gets no initial
                // day.
                if (host.pickDate)
                    host.pickDate(std::nullopt, [reschedule](const QDateTime& day) { reschedule(day); });
            },
            [reschedule] { reschedule(std::nullopt); });
    });
    const auto project = page(QStringLiteral("Проект"), QStringLiteral("Выберите проект…"), [host, ids, projects] {
        auto move = [host, ids](const std::optional<QString>& projectId) {
            finishBulk(host, ids, [&host, projectId](const QString& id) { host.tasks().setProject(id, projectId); });
        };
        QList<PaletteCommand> commands;
        // Unlike the page for one task, this lists "no project" and every project, because the
        // current projects of the selected tasks are not known from their ids.
        commands.append(runCommand(QStringLiteral("bulk.project.none"), QStringLiteral("Без проекта (Входящие)"),
                                   AppIcon::Inbox, CommandGroup::Project, [move] { move(std::nullopt); }));
        for (const ProjectEntry& entry : projects)
            commands.append(runCommand(QStringLiteral("bulk.project.") + entry.id, entry.name, AppIcon::Dot,
                                       CommandGroup::Project, [move, id = entry.id] { move(id); }, {},
                                       paletteProjectColor(entry.color)));
        return commands;
    });

    // The sub-pages above are captured by value and shared, as on the page for one task.
    return page(QStringLiteral("Выбрано задач: ") + QString::number(ids.size()), QStringLiteral("Действие над выбранными…"),
                [=] {
                    QList<PaletteCommand> commands;
                    // Sets tasks to completed and never toggles, so tasks that are already done in
                    // a mixed selection are not reopened.
                    commands.append(runCommand(QStringLiteral("bulk.complete"), QStringLiteral("Завершить все"),
                                               AppIcon::CheckCircleOutline, group,
                                               [host, ids] {
                                                   finishBulk(host, ids, [&host](const QString& id) {
                                                       host.tasks().setCompleted(id, true);
                                                   });
                                               },
                                               {QStringLiteral("complete"), QStringLiteral("завершить"),
                                                QStringLiteral("выполнить")},
                                               AppColors::success()));
                    commands.append(pageCommand(QStringLiteral("bulk.priority"), QStringLiteral("Приоритет"),
                                                AppIcon::Flag, group,
                                                {QStringLiteral("priority"), QStringLiteral("приоритет")}, priority,
                                                QStringLiteral("P1–P4 для всех")));
                    commands.append(pageCommand(QStringLiteral("bulk.due"), QStringLiteral("Дата"), AppIcon::CalendarDay,
                                                group,
                                                {QStringLiteral("date"), QStringLiteral("дата"), QStringLiteral("перенести")},
                                                due, QStringLiteral("Перенести все")));
                    commands.append(pageCommand(QStringLiteral("bulk.project"), QStringLiteral("Переместить в проект"),
                                                AppIcon::Folder, group,
                                                {QStringLiteral("project"), QStringLiteral("проект")}, project));
                    commands.append(runCommand(
                        QStringLiteral("bulk.delete"), QStringLiteral("Удалить все"), AppIcon::Delete, group,
                        [host, ids] {
                            if (!host.confirm)
                                return;
                            // The number shown is the size of the captured list, which is also
                            // what the callback deletes. Deletion goes task by task, so those that
                            // fail stay selected and are counted in the message.
                            host.confirm(QStringLiteral("Удалить выбранные задачи?"),
                                         QStringLiteral("Будет удалено задач: ") + QString::number(ids.size())
                                             + QStringLiteral("."),
                                         QStringLiteral("Удалить"), [host, ids] {
                                             finishBulk(host, ids,
                                                        [&host](const QString& id) { host.tasks().deleteTask(id); });
                                         });
                        },
                        {QStringLiteral("delete"), QStringLiteral("удалить")}, AppColors::danger()));
                    // Archiving starts at once, without the confirmation that deleting asks for.
                    commands.append(runCommand(QStringLiteral("bulk.archive"), QStringLiteral("Архивировать все"),
                                               AppIcon::Archive, group,
                                               [host, ids] {
                                                   finishBulk(host, ids, [&host](const QString& id) {
                                                       host.tasks().archiveTask(id);
                                                   });
                                               },
                                               {QStringLiteral("archive"), QStringLiteral("архив")}));
                    return commands;
                });
}

} // namespace korvane

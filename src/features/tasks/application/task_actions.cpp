/*
 * Runs the commands on tasks through TaskController and reports the outcome to the host view.
 * Nearly all writes go through attempt(), which turns an exception into a log line, a message and
 * false. Commands that can be taken back note the old value, write, and then give the host an undo
 * wrapped by guardedUndo(). Those that take a task out of its list also drop it from the shared
 * selection, once the write has succeeded. A result of true means that the write went through or
 * that there was nothing to change.
 */
#include "features/tasks/application/task_actions.h"

#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_action_host.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_field_edits.h"
#include "features/tasks/domain/task_card_chips.h"
#include "features/tasks/domain/task_priority.h"
#include "shared/util/local_date_time.h"
#include "shared/util/user_facing_error.h"
#include "shared/util/web_app_link.h"

#include <QDebug>

namespace korvane {

TaskActions::TaskActions(std::shared_ptr<TaskActionHost> host, TaskController& controller, SelectedTaskIds& selection,
                         QString webAppBaseUrl)
    : m_hostOwner(std::move(host))
    , m_host(*m_hostOwner)
    , m_controller(controller)
    , m_selection(selection)
    , m_webAppBaseUrl(std::move(webAppBaseUrl))
    , m_today([] { return QDate::currentDate(); })
{
}

QString TaskActions::failureText(const std::exception& error)
{
    // Just a UserFacingError carries text meant for the screen; other errors get a general
    // sentence, and their what() goes to the log.
    if (const auto* userFacing = dynamic_cast<const UserFacingError*>(&error))
        return userFacing->message();
    return QStringLiteral("Не удалось сохранить изменения");
}

// `what` names the command in the log and is not shown to the user. Exceptions not derived from
// std::exception pass through to the caller.
bool TaskActions::attempt(const char* what, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const std::exception& error) {
        qWarning() << what << "failed:" << error.what();
        // The write may outlast the view; the failure is then only logged.
        if (m_host.isMounted())
            m_host.showMessage(failureText(error));
        return false;
    }
}

std::function<void()> TaskActions::guardedUndo(std::function<void()> undo) const
{
    // Captures no `this` and no host, since the undo may run after both are gone: the sink for
    // late messages is fetched now, and the account is copied as it stands now.
    return [undo = std::move(undo), report = m_host.lateMessageSink(), account = m_account, known = m_accountKnown] {
        // If the account was known when the undo was made, the undo does nothing once the captured
        // account tests empty.
        if (known && !account)
            return;
        try {
            undo();
        } catch (const std::exception& error) {
            qWarning() << "undo failed:" << error.what();
            if (report)
                report(failureText(error));
        }
    };
}

bool TaskActions::completeWithUndo(const TaskEntry& task, bool completed)
{
    const bool recurring = isRecurringTask(task);
    // Copied before the write, because the undo needs the day the task had until now.
    const std::optional<QDateTime> oldDue = task.dueDate;
    QStringList closedItems;
    if (!attempt("complete", [&] { closedItems = m_controller.setCompleted(task.id, completed); }))
        return false;
    m_selection.remove(task.id);
    TaskController* controller = &m_controller;
    // The undo takes its own copy of the id, as `task` is a reference that need not live until
    // then.
    const QString id = task.id;
    std::function<void()> undo;
    if (completed && recurring && oldDue) {
        // The completion moved the series on instead of closing it: put the day back.
        undo = [controller, id, oldDue] { controller->setDueDate(id, oldDue); };
    } else {
        // Covers closing a plain task, a recurring one without a due date, and reopening. Undoing
        // a completion also reopens the check items that setCompleted() reported as closed by it,
        // so items that were closed before stay closed.
        undo = [controller, id, completed, closedItems] {
            controller->setCompleted(id, !completed);
            if (completed)
                controller->reopenCheckItems(closedItems);
        };
    }
    m_host.showUndo(completed ? QStringLiteral("Задача выполнена") : QStringLiteral("Задача возвращена"),
                    guardedUndo(std::move(undo)));
    return true;
}

bool TaskActions::archiveWithUndo(const TaskEntry& task)
{
    if (!attempt("archive", [&] { m_controller.archiveTask(task.id); }))
        return false;
    m_selection.remove(task.id);
    TaskController* controller = &m_controller;
    m_host.showUndo(QStringLiteral("Задача в архиве"),
                    guardedUndo([controller, id = task.id] { controller->unarchiveTask(id); }));
    return true;
}

bool TaskActions::unarchiveWithUndo(const TaskEntry& task)
{
    if (!attempt("unarchive", [&] { m_controller.unarchiveTask(task.id); }))
        return false;
    TaskController* controller = &m_controller;
    m_host.showUndo(QStringLiteral("Задача возвращена из архива"),
                    guardedUndo([controller, id = task.id] { controller->archiveTask(id); }));
    return true;
}

bool TaskActions::deleteWithToast(const TaskEntry& task)
{
    if (!attempt("delete", [&] { m_controller.deleteTask(task.id); }))
        return false;
    m_selection.remove(task.id);
    TaskController* controller = &m_controller;
    m_host.showUndo(QStringLiteral("Задача удалена"),
                    guardedUndo([controller, id = task.id] { controller->restoreTask(id); }));
    return true;
}

// Does not use attempt(): a failure here has its own message, and the caller needs the copy's id
// instead of a yes or no.
QString TaskActions::duplicateWithToast(const TaskEntry& task)
{
    QString copyId;
    try {
        copyId = m_controller.duplicateTask(task.id);
    } catch (const std::exception& error) {
        qDebug().noquote() << "duplicateTask failed for " + task.id + ": " + QString::fromUtf8(error.what());
        if (m_host.isMounted())
            m_host.showMessage(QStringLiteral("Не удалось дублировать задачу"));
        return {};
    }
    // An empty answer does not prove that there is no copy: it also comes back when the view went
    // away after the copy was made.
    if (copyId.isEmpty() || !m_host.isMounted())
        return {};
    m_host.showMessage(QStringLiteral("Задача дублирована"));
    return copyId;
}

bool TaskActions::rescheduleWithUndo(const TaskEntry& task, const QDateTime& date, const QString& message)
{
    // Only the local days are compared: a task due 5 May 09:00 that is sent to 5 May 18:00 keeps
    // its time, with no write and no undo.
    if (task.dueDate && task.dueDate->toLocalTime().date() == date.toLocalTime().date())
        return true;
    const std::optional<QDateTime> oldDue = task.dueDate;
    if (!attempt("reschedule", [&] { m_controller.setDueDate(task.id, date); }))
        return false;
    TaskController* controller = &m_controller;
    m_host.showUndo(message, guardedUndo([controller, id = task.id, oldDue] { controller->setDueDate(id, oldDue); }));
    return true;
}

bool TaskActions::rescheduleManyWithUndo(const QList<TaskEntry>& tasks, const std::optional<QDateTime>& date,
                                         const QString& message)
{
    if (tasks.isEmpty())
        return true;
    // First place, last value: a repeated id keeps where it first stood.
    QStringList ids;
    QHash<QString, std::optional<QDateTime>> oldDue;
    for (const TaskEntry& task : tasks) {
        // Must be asked before the insert below. For A due 1 May, B, then A due 3 May, ids becomes
        // A, B and the old date kept for A is 3 May.
        if (!oldDue.contains(task.id))
            ids << task.id;
        oldDue.insert(task.id, task.dueDate);
    }
    // One call moves all the tasks to the same date, while the undo goes task by task, since each
    // may have had a different date or none.
    if (!attempt("reschedule many", [&] { m_controller.rescheduleTasks(ids, date); }))
        return false;
    for (const QString& id : ids)
        m_selection.remove(id);
    // The write stands, so this is still a success; there is just no view left to offer the undo
    // in.
    if (!m_host.isMounted())
        return true;
    TaskController* controller = &m_controller;
    m_host.showUndo(message, guardedUndo([controller, ids, oldDue] {
                        for (const QString& id : ids)
                            controller->setDueDate(id, oldDue.value(id));
                    }));
    return true;
}

bool TaskActions::rescheduleTomorrow(const TaskEntry& task)
{
    // Today is asked at each call, so a view left open past midnight still gets the right day. The
    // task becomes due at local midnight, whatever time it had.
    const QDateTime tomorrow = localDateTime(m_today().addDays(1), QTime(0, 0));
    if (!attempt("reschedule tomorrow", [&] { m_controller.setDueDate(task.id, tomorrow); }))
        return false;
    if (m_host.isMounted())
        m_host.showMessage(QStringLiteral("Задача перенесена на завтра"));
    return true;
}

bool TaskActions::setDueDateSilently(const TaskEntry& task, const std::optional<QDateTime>& date)
{
    // Only the due date is filled in; title and priority are handed back as `task` holds them, so
    // a stale `task` would write old ones. Success shows nothing, but a failure still shows its
    // message through attempt().
    TaskFieldEdits edits;
    edits.dueDate = Value<QDateTime>(date);
    return attempt("set due date", [&] {
        m_controller.updateTask(task.id, task.title, taskPriorityFromValue(task.priority), edits);
    });
}

bool TaskActions::moveToProjectWithUndo(const TaskEntry& task, const QString& projectName,
                                        const std::optional<QString>& projectId)
{
    // Also equal when both are empty: moving a task without a project to no project writes nothing
    // and shows nothing.
    if (task.projectId == projectId)
        return true;
    const std::optional<QString> oldProject = task.projectId;
    if (!attempt("move to project", [&] { m_controller.setProject(task.id, projectId); }))
        return false;
    TaskController* controller = &m_controller;
    m_host.showUndo(QStringLiteral("Задача перемещена в «") + projectName + QStringLiteral("»"),
                    guardedUndo([controller, id = task.id, oldProject] { controller->setProject(id, oldProject); }));
    return true;
}

bool TaskActions::moveToSectionWithUndo(const TaskEntry& task, const QString& sectionName,
                                        const std::optional<QString>& sectionId)
{
    // As with projects, the place it already has counts as done, without a write or an undo.
    if (task.sectionId == sectionId)
        return true;
    const std::optional<QString> oldSection = task.sectionId;
    if (!attempt("move to section", [&] { m_controller.setSection(task.id, sectionId); }))
        return false;
    TaskController* controller = &m_controller;
    m_host.showUndo(QStringLiteral("Задача перемещена в «") + sectionName + QStringLiteral("»"),
                    guardedUndo([controller, id = task.id, oldSection] { controller->setSection(id, oldSection); }));
    return true;
}

bool TaskActions::copyTaskLink(const TaskEntry& task)
{
    // Nothing is written to the task, so there is no failure to report; the text is copied even
    // when the view is gone, and only the message depends on it.
    m_host.copyText(webAppLink(m_webAppBaseUrl, QStringLiteral("t"), task.id));
    if (m_host.isMounted())
        m_host.showMessage(QStringLiteral("Ссылка скопирована"));
    return true;
}

// Unlike rescheduleWithUndo(), writes even when the day is unchanged, accepts an empty date, and
// offers no undo.
bool TaskActions::setDueDate(const TaskEntry& task, const std::optional<QDateTime>& date)
{
    return attempt("set due date", [&] { m_controller.setDueDate(task.id, date); });
}

bool TaskActions::setPriority(const TaskEntry& task, int priorityValue)
{
    return attempt("set priority", [&] { m_controller.setPriority(task.id, taskPriorityFromValue(priorityValue)); });
}

} // namespace korvane

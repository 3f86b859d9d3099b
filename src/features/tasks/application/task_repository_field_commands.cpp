/*
 * Runs the commands that change one aspect of a stored task, along with bulk deletion, duplication
 * and a few plain lookups. Many of them go through withLiveTask, which reads the task and hands it
 * to a lambda in the same transaction; the lambda writes through the DAO and compares the new
 * value with the entry read beforehand to decide on an activity entry. That entry must therefore
 * be read before the write. Completion and bulk deletion open their own transaction because they
 * return ids.
 */
#include "features/tasks/application/task_repository.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/label_dao.h"
#include "database/korvane_database.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/domain/reschedule_carry_over.h"
#include "shared/util/best_effort.h"

#include <QSet>

namespace korvane {

// Ends in one of three ways: a recurring task moves to its next date, a task already in the wanted
// state is left alone, or the flag is switched. Only a switch to done can return check item ids.
QStringList TaskRepository::setCompleted(bool done, const QString& id)
{
    return m_db.transaction([&]() -> QStringList {
        const std::optional<TaskEntry> task = m_tasks.findById(id);
        if (!task)
            return {};
        const std::optional<RecurrenceRule> recurrence = RecurrenceRule::read(task->recurrenceRule);
        // Only completing can advance a task, and only with both a due date and a rule that could
        // be read. Reopening always takes the plain path below.
        if (done && task->dueDate && recurrence) {
            const QDateTime next = m_recurrence.nextDueDate(*task->dueDate, *recurrence, now());
            // An invalid date means there is no next occurrence, and the task then falls through
            // to be completed like any other. With a valid one, say 13 May after 6 May, the due
            // date moves and the completed flag is not switched.
            if (next.isValid()) {
                // The reminder keeps its distance to the due date in calendar terms.
                const Value<QDateTime> reminder = shiftedReminderForReschedule(next, task->dueDate, task->reminderAt);
                m_tasks.advanceRecurringTask(id, next, reminder);
                m_log.recurringTaskAdvanced(*task->dueDate, task->projectId, task->recurrenceRule->trimmed(), id,
                                            task->title, next);
                return {};
            }
        }
        // Repeating the same state writes nothing, so there is no second entry and the check items
        // are not touched.
        if (done == task->isCompleted)
            return {};
        m_tasks.toggleTask(id, done);
        if (!done) {
            m_log.taskUncompleted(task->projectId, id, task->title);
            return {};
        }
        // The ids let an undo pass exactly these items to reopenCheckItems. Reopening the task by
        // itself does not reopen them.
        const QStringList completedItems = m_db.checkItemDao().completeAllForTask(id);
        m_log.taskCompleted(task->projectId, id, task->title);
        return completedItems;
    });
}

// Runs inside the caller's transaction. The requested date is first merged with the stored one,
// and the merged date, not `due`, is what gets stored, moves the reminder and is compared for the
// entry. An equal date is written again but not logged.
void TaskRepository::writeDueDate(const std::optional<QDateTime>& due, const TaskEntry& task)
{
    const std::optional<QDateTime> merged = mergeRescheduledDueDate(due, task.dueDate);
    TaskDetailsUpdate update;
    update.dueDate = merged;
    update.reminderAt = shiftedReminderForReschedule(merged, task.dueDate, task.reminderAt);
    m_tasks.updateTaskDetails(task.id, update);
    if (task.dueDate != merged)
        logFieldChange(task, TaskModificationField::DueDate, task.projectId, merged);
}

// The command gets the entry as it was before its own writes, which is what makes the later
// comparisons with the new value valid. The body is in this source file, so a call from another
// one could not instantiate it.
template<typename Command>
void TaskRepository::withLiveTask(const QString& id, Command command)
{
    m_db.transaction([&] {
        if (const std::optional<TaskEntry> task = m_tasks.findById(id))
            command(*task);
    });
}

// The one field serves both as the whole list and as the leading field. The project is passed
// separately because a move is logged under the new project while `task` still holds the old one.
void TaskRepository::logFieldChange(const TaskEntry& task, TaskModificationField field,
                                    const std::optional<QString>& projectId, const std::optional<QDateTime>& newDueDate,
                                    const std::optional<QDateTime>& newDeadline,
                                    const std::optional<QDateTime>& newReminderAt, const std::optional<qint64>& newPriority)
{
    m_log.taskModified({field}, field, projectId, task.id, task.title, newDueDate, newDeadline, newReminderAt, newPriority);
}

void TaskRepository::setDueDate(const std::optional<QDateTime>& due, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) { writeDueDate(due, task); });
}

void TaskRepository::setDueDateMany(const std::optional<QDateTime>& due, const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    // The outer transaction makes the batch one unit around the transactions withLiveTask opens
    // for each id, so it depends on transactions being nestable. An id without a live task is
    // skipped and the rest go on.
    m_db.transaction([&] {
        for (const QString& id : ids)
            withLiveTask(id, [&](const TaskEntry& task) { writeDueDate(due, task); });
    });
}

void TaskRepository::setDeadline(const std::optional<QDateTime>& deadline, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // The write happens even for an equal deadline; only the entry depends on a difference.
        // Removing a stored deadline counts as one, and the entry then names the field without a
        // new date.
        m_tasks.updateTaskDetails(id, {.deadline = deadline});
        if (task.deadline != deadline)
            logFieldChange(task, TaskModificationField::Deadline, task.projectId, std::nullopt, deadline);
    });
}

void TaskRepository::setReminderAt(const std::optional<QDateTime>& reminderAt, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // Sets the reminder on its own, with no regard to the due date; only a reschedule shifts
        // it.
        m_tasks.updateTaskDetails(id, {.reminderAt = reminderAt});
        if (task.reminderAt != reminderAt)
            logFieldChange(task, TaskModificationField::Reminder, task.projectId, std::nullopt, std::nullopt, reminderAt);
    });
}

void TaskRepository::setPriority(TaskPriority priority, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        const qint64 value = taskPriorityValue(priority);
        m_tasks.updateTaskDetails(id, {.priority = value});
        // The new values are positional, so the three empty dates must stay in place for the
        // priority to land in its own parameter.
        if (task.priority != value)
            logFieldChange(task, TaskModificationField::Priority, task.projectId, std::nullopt, std::nullopt, std::nullopt,
                           value);
    });
}

void TaskRepository::setProject(const std::optional<QString>& projectId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        const bool changed = task.projectId != projectId;
        TaskDetailsUpdate update{.projectId = projectId};
        // A section is kept only while the project stays the same. On a real move it is cleared in
        // the same update, the child rows follow, and the entry is filed under the new project.
        if (changed)
            update.sectionId = Value<QString>::null();
        m_tasks.updateTaskDetails(id, update);
        if (!changed)
            return;
        m_tasks.moveChildRowsToProject(id, projectId);
        logFieldChange(task, TaskModificationField::Project, projectId);
    });
}

void TaskRepository::setSection(const std::optional<QString>& sectionId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // An unchanged section skips the write as well as the entry.
        if (task.sectionId == sectionId)
            return;
        m_tasks.updateTaskDetails(id, {.sectionId = sectionId});
        logFieldChange(task, TaskModificationField::Section, task.projectId);
    });
}

// A deleted or missing task is left alone by setAssignee, setTaskLabels and
// deleteTask too: no re-link, no re-stamp, no entry.

void TaskRepository::setAssignee(const std::optional<QString>& assigneeUserId, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // There is no comparison with the current assignee: each call on a live task writes and
        // logs, even for the same person.
        m_tasks.setAssignee(id, assigneeUserId);
        m_log.taskAssigned(assigneeUserId, task.projectId, id, task.title);
    });
}

void TaskRepository::setTaskLabels(const QStringList& names, const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // The old names must be read before the write replaces them. Comparing as sets ignores
        // order and repeats, so going from a, b to b, a, a adds no entry.
        const QStringList current = labelNamesOf(id);
        m_tasks.setTaskLabels(id, names);
        const QSet<QString> before(current.begin(), current.end());
        const QSet<QString> after(names.begin(), names.end());
        if (before != after)
            logFieldChange(task, TaskModificationField::Labels, task.projectId);
    });
}

void TaskRepository::archiveTask(const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        // Archiving twice neither writes the row again nor adds a second entry.
        if (task.isArchived)
            return;
        m_tasks.archiveTask(id);
        logFieldChange(task, TaskModificationField::Archive, task.projectId);
    });
}

void TaskRepository::unarchiveTask(const QString& id)
{
    // Goes straight to the DAO, without the live-task lookup and without an activity entry.
    m_tasks.unarchiveTask(id);
}

void TaskRepository::deleteTask(const QString& id)
{
    withLiveTask(id, [&](const TaskEntry& task) {
        m_tasks.deleteTask(id);
        m_log.taskDeleted(task.projectId, id, task.title);
    });
}

void TaskRepository::restoreTask(const QString& id)
{
    m_tasks.restoreTask(id);
}

void TaskRepository::deleteTasksBulk(const QStringList& ids)
{
    deleteTasksWhere(ids, [](const TaskEntry&) { return true; });
}

QStringList TaskRepository::deleteArchivedTasks(const QStringList& ids)
{
    return deleteTasksWhere(ids, [](const TaskEntry& task) { return task.isArchived; });
}

// Tests `wanted` on the row as read inside the transaction, so a task unarchived since the caller
// gathered its ids is kept. Reads and deletions alternate, so an id given twice finds no live row
// the second time and is counted once. For a, b, c with b missing, it returns a and c and logs one
// entry with two titles.
QStringList TaskRepository::deleteTasksWhere(const QStringList& ids, const std::function<bool(const TaskEntry&)>& wanted)
{
    if (ids.isEmpty())
        return {};
    return m_db.transaction([&] {
        QStringList titles;
        QStringList deleted;
        for (const QString& id : ids) {
            const std::optional<TaskEntry> task = m_tasks.findById(id);
            if (!task || !wanted(*task))
                continue;
            titles.append(task->title);
            m_tasks.deleteTask(id);
            deleted.append(id);
        }
        // The entry reports what was deleted, not what was asked for.
        if (!deleted.isEmpty())
            m_log.tasksBulkDeleted(deleted.size(), titles);
        return deleted;
    });
}

QString TaskRepository::duplicateTask(const QString& id)
{
    const QString copyId = m_tasks.duplicateTask(id);
    if (copyId.isEmpty())
        return copyId;
    // The copy exists already, so logging it is only attempted: a failure here must not cost the
    // caller the new id. The copy is read back because the DAO returns nothing but its id.
    tryBestEffortSync([&] {
        const std::optional<TaskEntry> copy = m_tasks.findById(copyId);
        m_log.taskCreated(copy ? copy->projectId : std::nullopt, copyId, copy ? copy->title : QString());
    });
    return copyId;
}

void TaskRepository::reopenCheckItems(const QStringList& checkItemIds)
{
    // An empty list, as setCompleted often returns, does not reach the database.
    if (!checkItemIds.isEmpty())
        m_db.checkItemDao().reopenItems(checkItemIds);
}

QString TaskRepository::createLabel(const QString& name)
{
    // No check is made here; a blank name reaches the DAO as it is.
    return m_db.labelDao().upsertByName(name);
}

std::optional<TaskEntry> TaskRepository::findTask(const QString& id)
{
    return m_tasks.findById(id);
}

QList<TaskEntry> TaskRepository::findTasks(const QStringList& ids)
{
    // Returns copies, so a caller holding them does not see later writes.
    return m_tasks.findByIds(ids);
}

} // namespace korvane

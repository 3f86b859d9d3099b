/*
 * Stores changes to tasks, their label links and their child rows. Most methods fill a
 * TasksCompanion with just the columns to change and pass it to updateTask(), which leaves the
 * absent ones as they are and returns the number of rows changed. Absent and null are therefore
 * different things here: null clears a column. Methods that write to several tables do so in one
 * transaction, so a failure halfway leaves nothing behind. Label links go through linkLabel(),
 * which adds a link only when the task does not have it yet.
 */
#include "database/daos/task_dao.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/dao_table_names.h"
#include "database/daos/label_dao.h"
#include "database/korvane_database.h"
#include "database/uuid.h"

#include <QSet>

namespace korvane {

namespace {

using dao_tables::kTaskLabels;

// Trimmed, blank ones dropped, first occurrence of each kept (case-sensitive).
QStringList normalisedLabelNames(const QStringList& names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& name : names) {
        // Trimming comes before the duplicate check, or " Home" and "Home" would count as two. For
        // " Home ", "home", "Home" and a blank name the result is "Home", "home".
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        result.append(trimmed);
    }
    return result;
}

} // namespace

QString TaskDao::createTask(const TasksCompanion& task, const QStringList& labelNames)
{
    // A missing id or a bad title fails here, before anything is written.
    m_db.tasks().checkIntegrity(task, true);
    const QString taskId = task.id.value();
    // A blank name makes upsertByName() throw, which also takes back the task inserted just
    // before. The names are not normalised as in setTaskLabels(); a repeated one is caught by
    // linkLabel(), which adds no second link.
    return m_db.transaction([&] {
        m_db.insert(m_db.tasks(), task);
        for (const QString& name : labelNames)
            linkLabel(taskId, m_db.labelDao().upsertByName(name));
        return taskId;
    });
}

qint64 TaskDao::updateTaskDetails(const QString& id, const TaskDetailsUpdate& update)
{
    TasksCompanion changes;
    // Title and priority can be replaced but not cleared: when not given, they stay absent and the
    // stored value remains.
    if (update.title)
        changes.title = update.title->trimmed();
    if (update.priority)
        changes.priority = *update.priority;
    // From here on the values are copied as they are, whether absent, null or set, so an absent
    // one keeps its column and a null one empties it.
    changes.note = update.note;
    changes.dueDate = update.dueDate;
    changes.deadline = update.deadline;
    changes.reminderAt = update.reminderAt;
    changes.endsAt = update.endsAt;
    changes.recurrenceRule = update.recurrenceRule;
    changes.projectId = update.projectId;
    changes.sectionId = update.sectionId;
    changes.location = update.location;
    changes.feeAmount = update.feeAmount;
    changes.feeCurrency = update.feeCurrency;
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

qint64 TaskDao::toggleTask(const QString& id, bool done)
{
    // Read once, so that completed_at and updated_at carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    TasksCompanion changes;
    changes.isCompleted = done;
    // Reopening needs an explicit null: an absent value would leave the old completion time on an
    // open task.
    changes.completedAt = done ? Value<QDateTime>(now) : Value<QDateTime>::null();
    changes.updatedAt = now;
    return updateTask(id, changes);
}

qint64 TaskDao::advanceRecurringTask(const QString& id, const QDateTime& nextDue, const Value<QDateTime>& reminderAt)
{
    TasksCompanion changes;
    changes.dueDate = nextDue;
    // Passed on unchanged: absent keeps the stored reminder, while null removes it.
    changes.reminderAt = reminderAt;
    changes.isCompleted = false;
    changes.completedAt = Value<QDateTime>::null();
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

qint64 TaskDao::setAssignee(const QString& id, const std::optional<QString>& assigneeUserId)
{
    TasksCompanion changes;
    changes.assigneeUserId = assigneeUserId;
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

void TaskDao::moveChildRowsToProject(const QString& taskId, const std::optional<QString>& projectId)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString byTask = QStringLiteral("task_id = ?1");
    // The three tables move together or not at all. The task's own project_id is not touched here;
    // the caller sets it separately.
    m_db.transaction([&] {
        TaskCheckItemsCompanion item;
        // Without a project this writes NULL, which detaches the rows; it does not mean "leave as
        // is".
        item.projectId = projectId;
        item.updatedAt = now;
        m_db.update(m_db.taskCheckItems(), item, byTask, {taskId});
        TaskCommentsCompanion comment;
        comment.projectId = projectId;
        comment.updatedAt = now;
        m_db.update(m_db.taskComments(), comment, byTask, {taskId});
        TaskCommentMentionsCompanion mention;
        mention.projectId = projectId;
        mention.updatedAt = now;
        m_db.update(m_db.taskCommentMentions(), mention, byTask, {taskId});
    });
}

void TaskDao::setTaskLabels(const QString& id, const QStringList& labelNames)
{
    const QStringList names = normalisedLabelNames(labelNames);
    m_db.transaction([&] {
        // Every link is removed and the wanted ones are added again, so a label that stays gets a
        // new link id, and an empty list leaves the task without labels.
        m_db.deleteWhere(m_db.taskLabels(), QStringLiteral("task_id = ?1"), {id});
        for (const QString& name : names)
            linkLabel(id, m_db.labelDao().upsertByName(name));
        // The links are in another table, so the task row is stamped separately to show that it
        // changed, even when the labels end up the same.
        TasksCompanion changes;
        changes.updatedAt = QDateTime::currentDateTime();
        updateTask(id, changes);
    });
}

QString TaskDao::duplicateTask(const QString& id)
{
    const std::optional<TaskEntry> source = findById(id);
    if (!source)
        return {};
    const QString copyId = newUuid();
    const QDateTime now = QDateTime::currentDateTime();
    return m_db.transaction([&] {
        // Completion, archiving and deletion are not copied, so a copy of a finished task starts
        // open and unarchived.
        TasksCompanion copy = TasksCompanion::insert(copyId, source->title);
        copy.note = source->note;
        copy.dueDate = source->dueDate;
        copy.deadline = source->deadline;
        copy.reminderAt = source->reminderAt;
        copy.endsAt = source->endsAt;
        copy.recurrenceRule = source->recurrenceRule;
        copy.projectId = source->projectId;
        copy.sectionId = source->sectionId;
        copy.priority = source->priority;
        copy.sortOrder = source->sortOrder;
        copy.userId = source->userId;
        copy.assigneeUserId = source->assigneeUserId;
        copy.location = source->location;
        copy.feeAmount = source->feeAmount;
        copy.feeCurrency = source->feeCurrency;
        copy.createdAt = now;
        copy.updatedAt = now;
        m_db.insert(m_db.tasks(), copy);

        // A source linked twice to one label gives a copy with a single link, as linkLabel() skips
        // the second.
        for (const TaskLabelEntry& link : m_db.select(m_db.taskLabels(), QStringLiteral("WHERE task_id = ?1"), {id}))
            linkLabel(copyId, link.labelId);

        const auto checkItems = m_db.select(m_db.taskCheckItems(),
                                            QStringLiteral("WHERE task_id = ?1 AND deleted_at IS NULL ORDER BY sort_order, id"), {id});
        for (const TaskCheckItemEntry& item : checkItems) {
            // The item keeps its own project and user instead of taking the task's, and shares the
            // copy's time stamp.
            m_db.checkItemDao().insertCopy(item, copyId, item.projectId, item.userId, now);
        }
        return copyId;
    });
}

qint64 TaskDao::deleteTask(const QString& id)
{
    const QDateTime now = QDateTime::currentDateTime();
    TasksCompanion changes;
    // The row stays in the table with its links and check items, which is what lets restoreTask()
    // bring the task back by clearing this one column.
    changes.deletedAt = now;
    changes.updatedAt = now;
    return updateTask(id, changes);
}

qint64 TaskDao::restoreTask(const QString& id)
{
    TasksCompanion changes;
    changes.deletedAt = Value<QDateTime>::null();
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

qint64 TaskDao::archiveTask(const QString& id)
{
    TasksCompanion changes;
    changes.isArchived = true;
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

qint64 TaskDao::unarchiveTask(const QString& id)
{
    TasksCompanion changes;
    changes.isArchived = false;
    changes.updatedAt = QDateTime::currentDateTime();
    return updateTask(id, changes);
}

// A completed task without completed_at is left alone, since a comparison with NULL is never true.
// The "+" before is_archived keeps SQLite from using an index on that column. A rule counts as
// blank when it is NULL or has only spaces, tabs and line breaks; these are listed because TRIM
// alone removes just spaces. A rule such as "FREQ=DAILY" keeps its task out.
qint64 TaskDao::archiveCompletedBefore(const QDateTime& cutoff)
{
    TasksCompanion changes;
    changes.isArchived = true;
    changes.updatedAt = QDateTime::currentDateTime();
    // A blank rule is no rule, as the completion that closed the task read it.
    return m_db.update(m_db.tasks(), changes,
                       QStringLiteral("is_completed = 1 AND +is_archived = 0 AND deleted_at IS NULL AND completed_at < ? "
                                      "AND TRIM(COALESCE(recurrence_rule, ''), ' ' || char(9, 10, 11, 12, 13)) = ''"),
                       {toSqlMillis(cutoff)});
}

// Returns 0 when no row has the id. Deleted tasks are updated as well, which restoreTask() depends
// on.
qint64 TaskDao::updateTask(const QString& id, const TasksCompanion& changes)
{
    return m_db.update(m_db.tasks(), changes, QStringLiteral("id = ?1"), {id});
}

void TaskDao::linkLabel(const QString& taskId, const QString& labelId)
{
    // The synced table does not enforce a unique (task, label) pair, so an existing
    // link is checked here rather than left to INSERT OR IGNORE. "+label_id" makes
    // SQLite look the pair up through the task's few links, not the label's many.
    const qint64 inserted = m_db.customStatement(
        QStringLiteral("INSERT INTO task_labels (id, task_id, label_id) SELECT ?1, ?2, ?3 "
                       "WHERE NOT EXISTS (SELECT 1 FROM task_labels WHERE task_id = ?2 AND +label_id = ?3)"),
        {newUuid(), taskId, labelId});
    // The insert is raw SQL, so the changed table is reported by hand for the watchers that read
    // the links. When the link was there already nothing was inserted, and nothing is reported.
    if (inserted > 0)
        m_db.markTablesUpdated({{kTaskLabels, TableUpdate::Kind::Insert}});
}

} // namespace korvane

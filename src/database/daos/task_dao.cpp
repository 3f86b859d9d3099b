#include "database/daos/task_dao.h"

#include "database/daos/dao_table_names.h"

#include "database/daos/mirrored_task_count.h"
#include "database/daos/incremental_task_list.h"

#include "database/daos/check_item_dao.h"
#include "database/daos/label_dao.h"
#include "database/daos/sql_in_list.h"
#include "database/korvane_database.h"
#include "database/uuid.h"

#include <QDebug>
#include <QSet>

namespace korvane {

namespace {

using dao_tables::kTasks;
using dao_tables::kLabels;
using dao_tables::kTaskLabels;

// "+is_archived" keeps SQLite off the is_archived index: nearly every task is
// unarchived, so that index only adds a lookup per row, while the project and
// due-date indexes narrow the inbox, project and day lists to a few rows.
const QString kIsVisibleOpen = QStringLiteral("is_completed = 0 AND deleted_at IS NULL AND +is_archived = 0");
using dao_tables::kIsVisible;

QString visibility(bool includeCompleted)
{
    return includeCompleted ? kIsVisible : kIsVisibleOpen;
}

// NULL sorts first in SQLite's ascending order, so undated tasks lead within a
// priority. The id last keeps equal rows from swapping between runs.
QString openTaskOrdering(const QString& prefix = {})
{
    return QStringLiteral("ORDER BY %1priority ASC, %1due_date ASC, %1sort_order ASC, %1created_at DESC, %1id ASC")
        .arg(prefix);
}

// One local calendar day: from its midnight to the next day's midnight, as UTC
// milliseconds. A day with a clock change is 23 or 25 hours long.
struct LocalDay
{
    qint64 start = 0;
    qint64 end = 0;
};

bool isVisible(const TaskEntry& task)
{
    return !task.deletedAt && !task.isArchived;
}

bool isVisibleOpen(const TaskEntry& task)
{
    return !task.isCompleted && isVisible(task);
}

// The due date as stored, worked out once when the row was read.
std::optional<qint64> dueMillisOf(const MirroredTask& row)
{
    return row.order.hasDue ? std::optional(row.order.dueMillis) : std::nullopt;
}

LocalDay localDayOf(const QDateTime& time)
{
    const QDate date = time.date();
    return {toSqlMillis(date.startOfDay()), toSqlMillis(date.addDays(1).startOfDay())};
}

// Reads one joined row; a row the server sent in a form we cannot read is skipped,
// as the plain selects do, so it never empties a whole list.
template<typename Read>
void readSkippingBadRow(Read read)
{
    try {
        read();
    } catch (const RowReadError& error) {
        qWarning() << "skipping an unreadable row:" << error.what();
    }
}

// Trimmed, blank ones dropped, first occurrence of each kept (case-sensitive).
QStringList normalisedLabelNames(const QStringList& names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        result.append(trimmed);
    }
    return result;
}

} // namespace

// --- Reads -------------------------------------------------------------------------

std::optional<TaskEntry> TaskDao::findById(const QString& id)
{
    return m_db.selectOne(m_db.tasks(), QStringLiteral("WHERE id = ?1 AND deleted_at IS NULL"), {id});
}

std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> TaskDao::watchById(const QString& id)
{
    return m_db.watch<std::optional<TaskEntry>>({kTasks}, [this, id] { return findById(id); });
}

LiveTaskList TaskDao::watchAllOpen(bool includeCompleted)
{
    return watchMirrored({kTasks}, {[includeCompleted](const MirroredTask& row) {
                                        return includeCompleted ? isVisible(row.task) : isVisibleOpen(row.task);
                                    }, {}, {}});
}

QList<TaskEntry> TaskDao::allOpen(bool includeCompleted)
{
    return selectTasks(QStringLiteral("WHERE ") + visibility(includeCompleted) + QLatin1Char(' ') + openTaskOrdering(), {});
}

LiveTaskList TaskDao::watchAllVisible()
{
    return watchMirrored({kTasks}, {[](const MirroredTask& row) { return isVisible(row.task); }, {}, {}});
}

LiveTaskList TaskDao::watchProject(const QString& projectId, bool includeCompleted)
{
    return watchMirrored({kTasks}, {[projectId, includeCompleted](const MirroredTask& row) {
                                        return (includeCompleted ? isVisible(row.task) : isVisibleOpen(row.task))
                                            && row.task.projectId == projectId;
                                    }, {}, {}});
}

QList<TaskEntry> TaskDao::projectTasks(const QString& projectId, bool includeCompleted)
{
    return selectTasks(QStringLiteral("WHERE ") + visibility(includeCompleted) + QStringLiteral(" AND project_id = ? ")
                           + openTaskOrdering(),
                       {projectId});
}

// Each filter says the same twice, as a test of a row in memory and in SQL; the
// randomized list tests hold the two to the same answers.

TaskDao::TaskFilter TaskDao::TaskFilter::keepingOnlyAssignedTo(const QString& userId) const
{
    return {[test = test, userId](const MirroredTask& row) {
                return test(row) && (!row.task.assigneeUserId || *row.task.assigneeUserId == userId);
            },
            where.isEmpty() ? QString() : QStringLiteral("(%1) AND (assignee_user_id IS NULL OR assignee_user_id = ?)").arg(where),
            arguments + QList<SqlValue>{userId}};
}

TaskDao::TaskFilter TaskDao::inboxFilter(bool includeCompleted)
{
    return {[includeCompleted](const MirroredTask& row) {
                return (includeCompleted ? isVisible(row.task) : isVisibleOpen(row.task)) && !row.task.projectId;
            },
            visibility(includeCompleted) + QStringLiteral(" AND project_id IS NULL"),
            {}};
}

LiveTaskList TaskDao::watchInbox(bool includeCompleted)
{
    return watchMirrored({kTasks}, inboxFilter(includeCompleted));
}

TaskDao::TaskFilter TaskDao::todayFilter(const QDateTime& now, bool includeDeadlineDriven)
{
    const LocalDay day = localDayOf(now);
    return {[day, includeDeadlineDriven](const MirroredTask& row) {
                if (!isVisibleOpen(row.task))
                    return false;
                const std::optional<qint64> due = dueMillisOf(row);
                if (due && *due >= day.start && *due < day.end)
                    return true;
                // A deadline today pulls in a task only when nothing else dates it today or before.
                if (!includeDeadlineDriven || !row.task.deadline)
                    return false;
                const qint64 deadline = toSqlMillis(*row.task.deadline);
                return deadline >= day.start && deadline < day.end && (!due || *due >= day.end);
            },
            kIsVisibleOpen
                + (includeDeadlineDriven ? QStringLiteral(" AND ((due_date >= ? AND due_date < ?) OR (deadline >= ? AND deadline < ? "
                                                          "AND (due_date IS NULL OR due_date >= ?)))")
                                         : QStringLiteral(" AND due_date >= ? AND due_date < ?")),
            includeDeadlineDriven ? QList<SqlValue>{day.start, day.end, day.start, day.end, day.end}
                                  : QList<SqlValue>{day.start, day.end}};
}

LiveTaskList TaskDao::watchToday(const QDateTime& now, bool includeDeadlineDriven)
{
    return watchMirrored({kTasks}, todayFilter(now, includeDeadlineDriven));
}

TaskDao::TaskFilter TaskDao::overdueFilter(const QDateTime& now, bool includeDeadlineDriven)
{
    const LocalDay day = localDayOf(now);
    return {[day, includeDeadlineDriven](const MirroredTask& row) {
                if (!isVisibleOpen(row.task))
                    return false;
                const std::optional<qint64> due = dueMillisOf(row);
                if (due && *due < day.start)
                    return true;
                // A passed deadline makes a task overdue only when it is undated or due after
                // today: a task due today stays in today's list.
                if (!includeDeadlineDriven || !row.task.deadline)
                    return false;
                return toSqlMillis(*row.task.deadline) < day.start && (!due || *due >= day.end);
            },
            kIsVisibleOpen
                + (includeDeadlineDriven
                       ? QStringLiteral(" AND (due_date < ? OR (deadline < ? AND (due_date IS NULL OR due_date >= ?)))")
                       : QStringLiteral(" AND due_date < ?")),
            includeDeadlineDriven ? QList<SqlValue>{day.start, day.start, day.end} : QList<SqlValue>{day.start}};
}

LiveTaskList TaskDao::watchOverdue(const QDateTime& now, bool includeDeadlineDriven)
{
    return watchMirrored({kTasks}, overdueFilter(now, includeDeadlineDriven));
}

TaskDao::TaskFilter TaskDao::upcomingFilter(const QDateTime& now)
{
    const qint64 start = localDayOf(now).start;
    return {[start](const MirroredTask& row) {
                const std::optional<qint64> due = dueMillisOf(row);
                return isVisibleOpen(row.task) && due && *due >= start;
            },
            kIsVisibleOpen + QStringLiteral(" AND due_date >= ?"),
            {start}};
}

LiveTaskList TaskDao::watchUpcoming(const QDateTime& now)
{
    return watchMirrored({kTasks}, upcomingFilter(now));
}

TaskDao::TaskFilter TaskDao::assignedToFilter(const QString& userId)
{
    return {[userId](const MirroredTask& row) { return isVisibleOpen(row.task) && row.task.assigneeUserId == userId; },
            kIsVisibleOpen + QStringLiteral(" AND assignee_user_id = ?"),
            {userId}};
}

LiveTaskList TaskDao::watchAssignedTo(const QString& userId)
{
    return watchMirrored({kTasks}, assignedToFilter(userId));
}

LiveTaskList TaskDao::watchByLabel(const QString& labelId)
{
    // Once per link, as a join of the links would list it.
    auto list = std::make_shared<IncrementalTaskList>(
        QSet<QString>{kTasks, kTaskLabels}, rowMirror(), [labelId](const MirroredTask& task, const TaskRowMirror& mirror) {
            return isVisibleOpen(task.task) ? mirror.linkCount(task.task.id, labelId) : 0;
        });
    m_db.adoptWatch(list);
    return list;
}

LiveTaskList TaskDao::watchArchived()
{
    return watchTasks(QStringLiteral("WHERE deleted_at IS NULL AND is_archived = 1 ORDER BY updated_at DESC, id ASC"), {});
}

LiveTaskList TaskDao::watchCompletedOn(const QDateTime& day)
{
    const LocalDay window = localDayOf(day);
    return watchTasks(QStringLiteral("WHERE %1 AND is_completed = 1 AND completed_at >= ?1 AND completed_at < ?2 "
                                     "ORDER BY completed_at DESC, id ASC")
                          .arg(kIsVisible),
                      {window.start, window.end});
}

QList<QDateTime> TaskDao::openDueDates()
{
    QList<QDateTime> dates;
    m_db.customSelect(QStringLiteral("SELECT due_date FROM tasks WHERE %1 AND due_date IS NOT NULL").arg(kIsVisibleOpen), {},
                      [&](const Statement& statement) {
                          readSkippingBadRow([&] { dates.append(FieldCodec<QDateTime>::fromSql(statement.value(0))); });
                      });
    return dates;
}

QList<TaskEntry> TaskDao::notifiableInactiveTasks()
{
    return selectTasks(QStringLiteral("WHERE (is_completed = 1 OR is_archived = 1 OR deleted_at IS NOT NULL) "
                                      "AND (reminder_at IS NOT NULL OR deadline IS NOT NULL OR due_date IS NOT NULL)"),
                       {});
}

std::shared_ptr<LiveQuery<QList<LabelEntry>>> TaskDao::watchLabelsForTask(const QString& taskId)
{
    return m_db.watch<QList<LabelEntry>>({kLabels, kTaskLabels}, [this, taskId] {
        const LabelsTable& labels = m_db.labels();
        const QString sql = QStringLiteral("SELECT %1 FROM labels INNER JOIN task_labels ON task_labels.label_id = labels.id "
                                           "WHERE task_labels.task_id = ?1 ORDER BY labels.name ASC, labels.id ASC")
                                .arg(labels.selectList());
        QList<LabelEntry> rows;
        m_db.customSelect(sql, {taskId}, [&](const Statement& statement) {
            readSkippingBadRow([&] { rows.append(labels.readRow(statement)); });
        });
        return rows;
    });
}

QHash<QString, QList<LabelEntry>> TaskDao::labelsForTasks(const QStringList& taskIds)
{
    QStringList distinctIds;
    QSet<QString> seen;
    for (const QString& id : taskIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            distinctIds.append(id);
        }
    }

    QHash<QString, QList<LabelEntry>> labelsByTask;
    // A few dozen labels are shared by thousands of tasks: each is read into a row
    // once (its date-times are the costly part) and copied from then on.
    QHash<QString, LabelEntry> labelsById;
    const LabelsTable& labels = m_db.labels();
    // Split by task, so every task's labels come from one statement, in name order.
    for (const QStringList& chunk : inListChunks(distinctIds)) {
        const QString sql = QStringLiteral("SELECT task_labels.task_id, labels.id, %1 FROM labels "
                                           "INNER JOIN task_labels ON task_labels.label_id = labels.id "
                                           "WHERE task_labels.task_id IN (%2) ORDER BY labels.name ASC, labels.id ASC")
                                .arg(labels.selectList(), inListPlaceholders(chunk.size()));
        m_db.customSelect(sql, toSqlValues(chunk), [&](const Statement& statement) {
            readSkippingBadRow([&] {
                const QString labelId = statement.text(1);
                auto known = labelsById.constFind(labelId);
                if (known == labelsById.constEnd())
                    known = labelsById.insert(labelId, labels.readRow(statement, 2));
                labelsByTask[statement.text(0)].append(*known);
            });
        });
    }
    return labelsByTask;
}

std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> TaskDao::watchAllTaskLabelNames()
{
    return m_db.watch<QHash<QString, QStringList>>({kLabels, kTaskLabels}, [this] { return allTaskLabelNames(); });
}

QHash<QString, QStringList> TaskDao::allTaskLabelNames()
{
    QHash<QString, QStringList> namesByTask;
    QString lastName;
    m_db.customSelect(QStringLiteral("SELECT task_labels.task_id, labels.name FROM task_labels "
                                     "INNER JOIN labels ON labels.id = task_labels.label_id "
                                     "ORDER BY labels.name ASC, labels.id ASC"),
                      {}, [&](const Statement& statement) {
                          // Rows come by name: one name's rows share one text, which
                          // keeps the names together in memory for those who group by them.
                          QString name = statement.text(1);
                          if (name == lastName)
                              name = lastName;
                          else
                              lastName = name;
                          namesByTask[statement.text(0)].append(name);
                      });
    return namesByTask;
}

// --- Writes ------------------------------------------------------------------------

QString TaskDao::createTask(const TasksCompanion& task, const QStringList& labelNames)
{
    // A missing id or a bad title fails here, before anything is written.
    m_db.tasks().checkIntegrity(task, true);
    const QString taskId = task.id.value();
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
    if (update.title)
        changes.title = update.title->trimmed();
    if (update.priority)
        changes.priority = *update.priority;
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
    const QDateTime now = QDateTime::currentDateTime();
    TasksCompanion changes;
    changes.isCompleted = done;
    changes.completedAt = done ? Value<QDateTime>(now) : Value<QDateTime>::null();
    changes.updatedAt = now;
    return updateTask(id, changes);
}

qint64 TaskDao::advanceRecurringTask(const QString& id, const QDateTime& nextDue, const Value<QDateTime>& reminderAt)
{
    TasksCompanion changes;
    changes.dueDate = nextDue;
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
    m_db.transaction([&] {
        TaskCheckItemsCompanion item;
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
        m_db.deleteWhere(m_db.taskLabels(), QStringLiteral("task_id = ?1"), {id});
        for (const QString& name : names)
            linkLabel(id, m_db.labelDao().upsertByName(name));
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

        for (const TaskLabelEntry& link : m_db.select(m_db.taskLabels(), QStringLiteral("WHERE task_id = ?1"), {id}))
            linkLabel(copyId, link.labelId);

        const auto checkItems = m_db.select(m_db.taskCheckItems(),
                                            QStringLiteral("WHERE task_id = ?1 AND deleted_at IS NULL ORDER BY sort_order, id"), {id});
        for (const TaskCheckItemEntry& item : checkItems) {
            m_db.checkItemDao().insertCopy(item, copyId, item.projectId, item.userId, now);
        }
        return copyId;
    });
}

qint64 TaskDao::deleteTask(const QString& id)
{
    const QDateTime now = QDateTime::currentDateTime();
    TasksCompanion changes;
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

qint64 TaskDao::archiveCompletedBefore(const QDateTime& cutoff)
{
    TasksCompanion changes;
    changes.isArchived = true;
    changes.updatedAt = QDateTime::currentDateTime();
    return m_db.update(m_db.tasks(), changes,
                       QStringLiteral("is_completed = 1 AND +is_archived = 0 AND deleted_at IS NULL AND completed_at < ? "
                                      "AND (recurrence_rule IS NULL OR recurrence_rule = '')"),
                       {toSqlMillis(cutoff)});
}

QStringList TaskDao::archivedTaskIdsBefore(const QDateTime& cutoff)
{
    QStringList ids;
    m_db.customSelect(QStringLiteral("SELECT id FROM tasks WHERE is_archived = 1 AND deleted_at IS NULL "
                                     "AND (completed_at < ?1 OR (completed_at IS NULL AND updated_at < ?1))"),
                      {toSqlMillis(cutoff)}, [&](const Statement& statement) { ids.append(statement.text(0)); });
    return ids;
}

// --- Helpers -----------------------------------------------------------------------

std::shared_ptr<TaskRowMirror> TaskDao::rowMirror()
{
    std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror) {
        mirror = std::make_shared<TaskRowMirror>(m_db);
        m_mirror = mirror;
    }
    return mirror;
}

std::optional<QList<TaskEntry>> TaskDao::projectTasksFromMirror(const QString& projectId, bool includeCompleted)
{
    const std::shared_ptr<TaskRowMirror> mirror = m_mirror.lock();
    if (!mirror)
        return std::nullopt;
    mirror->catchUp();
    QList<TaskEntry> tasks;
    for (const MirroredTask* row : mirror->ordered()) {
        if (row->task.projectId == projectId && (includeCompleted ? isVisible(row->task) : isVisibleOpen(row->task)))
            tasks.append(row->task);
    }
    return tasks;
}

LiveTaskList TaskDao::watchMirrored(const QSet<QString>& tables, TaskFilter filter)
{
    IncrementalTaskList::FirstRead firstRead;
    if (!filter.where.isEmpty())
        firstRead = filteredRead(filter);
    auto list = std::make_shared<IncrementalTaskList>(
        tables, rowMirror(),
        [test = filter.test](const MirroredTask& task, const TaskRowMirror&) { return test(task) ? 1 : 0; },
        std::move(firstRead));
    m_db.adoptWatch(list);
    return list;
}

LiveTaskCount TaskDao::watchCount(TaskFilter filter)
{
    MirroredTaskCount::FirstRead firstCount;
    if (!filter.where.isEmpty())
        firstCount = filteredCount(filter);
    auto count = std::make_shared<MirroredTaskCount>(QSet<QString>{kTasks}, rowMirror(), filter.test, std::move(firstCount));
    m_db.adoptWatch(count);
    return count;
}

QList<TaskEntry> TaskDao::selectFiltered(const TaskFilter& filter)
{
    return filteredRead(filter)(m_db.connection());
}

int TaskDao::countFiltered(const TaskFilter& filter)
{
    return filteredCount(filter)(m_db.connection());
}

std::function<QList<TaskEntry>(Connection&)> TaskDao::filteredRead(const TaskFilter& filter) const
{
    const QString clause = QStringLiteral("WHERE ") + filter.where + QLatin1Char(' ') + openTaskOrdering();
    return [clause, arguments = filter.arguments, table = m_db.tasks()](Connection& connection) {
        return KorvaneDatabase::selectOn(connection, table, clause, arguments);
    };
}

std::function<int(Connection&)> TaskDao::filteredCount(const TaskFilter& filter) const
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM tasks WHERE ") + filter.where;
    return [sql, arguments = filter.arguments](Connection& connection) {
        Statement statement(connection, sql);
        statement.bindAll(arguments);
        return statement.step() ? int(statement.integer(0)) : 0;
    };
}

LiveTaskList TaskDao::watchTasks(const QString& clause, const QList<SqlValue>& arguments)
{
    return m_db.watch<QList<TaskEntry>>({kTasks}, [this, clause, arguments] { return selectTasks(clause, arguments); });
}

LiveTaskList TaskDao::watchOpenOrdered(const QString& where, const QList<SqlValue>& arguments)
{
    return watchTasks(QStringLiteral("WHERE ") + where + QLatin1Char(' ') + openTaskOrdering(), arguments);
}

QList<TaskEntry> TaskDao::selectTasks(const QString& clause, const QList<SqlValue>& arguments)
{
    return m_db.select(m_db.tasks(), clause, arguments);
}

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
    if (inserted > 0)
        m_db.markTablesUpdated({{kTaskLabels, TableUpdate::Kind::Insert}});
}

} // namespace korvane

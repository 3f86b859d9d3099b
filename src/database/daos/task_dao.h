#pragma once

#include "database/daos/task_details_update.h"
#include "database/daos/task_filter.h"
#include "database/daos/task_label_reader.h"
#include "database/live_query.h"
#include "database/packed_ids.h"
#include "database/tables/labels_table.h"
#include "database/tables/tasks_table.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;
class ChangedTaskLinks;
class MirroredTaskLabelNames;
class TaskRowMirror;
struct MirroredTask;

using LiveTaskList = std::shared_ptr<LiveQuery<QList<TaskEntry>>>;
using LiveTaskCount = std::shared_ptr<LiveQuery<int>>;

// Queries and writes of `tasks` and of the task side of `task_labels`. Every list is
// filtered and ordered in SQL; the watch* lists run again after every write to the
// tables they read. "Open" means not completed, not deleted and not archived.
//
// Business rules live in the task repository; this class only stores. It stamps
// updated_at on every update (one clock reading per call) and never writes
// revision or updated_by_user_id.
class TaskDao
{
public:
    explicit TaskDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // --- Reads ---------------------------------------------------------------------
    // Lists share one order: priority, then due date (undated first), then sort
    // order, then newest first.

    // A soft-deleted task reads as none; an archived one is returned.
    std::optional<TaskEntry> findById(const QString& id);
    // findById() for each id, the ones not found left out. Answered from the in-memory
    // copy when one is held and loaded, and no transaction is open on this connection
    // (the copy holds committed rows only): thousands of ids then cost no read of the
    // file. Throws DatabaseError.
    QList<TaskEntry> findByIds(const QStringList& ids);
    std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> watchById(const QString& id);

    LiveTaskList watchAllOpen(bool includeCompleted = false);
    // The current list of watchAllOpen, read once.
    QList<TaskEntry> allOpen(bool includeCompleted = false);
    // The ids of the same tasks, in the same order: a job that walks every open task a
    // few at a time keeps these instead of a copy of every row, packed, as it keeps them
    // for minutes. Taken from the rows in memory when they are in (no read of the file).
    PackedIds openTaskIds();
    // Not deleted, not archived; completed ones included.
    LiveTaskList watchAllVisible();
    LiveTaskList watchProject(const QString& projectId, bool includeCompleted = false);
    // The same rows read once.
    QList<TaskEntry> projectTasks(const QString& projectId, bool includeCompleted = false);
    LiveTaskList watchByLabel(const QString& labelId);
    // The tasks of the TaskFilter of the same name.
    LiveTaskList watchInbox(bool includeCompleted = false);
    LiveTaskList watchToday(const QDateTime& now, bool includeDeadlineDriven = false);
    LiveTaskList watchOverdue(const QDateTime& now, bool includeDeadlineDriven = false);
    LiveTaskList watchUpcoming(const QDateTime& now);
    // The first days of watchUpcoming's tasks, read once through the open tasks' date
    // index: every task due from the local day of `now` through the day of the
    // `count`-th of them by due date (all of them when there are fewer), in the
    // open-task order watchUpcoming lists them in. A screen shows the first days of
    // a long list from it before the list is in.
    QList<TaskEntry> upcomingFirstDays(const QDateTime& now, int count);
    LiveTaskList watchAssignedTo(const QString& userId);
    // How many stored tasks pass `filter` (one of TaskFilter's, or one built on
    // them), kept after each write from the rows in memory as the lists are,
    // without a copy of the tasks.
    LiveTaskCount watchCount(TaskFilter filter);
    // The first `count` tasks of `filter` (which has an SQL condition) in the order a
    // screen shows them by hand, while the rows are first read into memory; none
    // afterwards (MirroredFirstRows).
    std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> watchFirstRows(const TaskFilter& filter, int count);
    // The tasks of a filter with an SQL condition, and how many, read with its query
    // (what a list or count answers before the rows are in memory, there read on a
    // connection of its own off the UI thread).
    QList<TaskEntry> selectFiltered(const TaskFilter& filter);
    int countFiltered(const TaskFilter& filter);
    // Archived, open or completed, most recently changed first.
    LiveTaskList watchArchived();
    // Completed on the local calendar day of `day` and still visible, latest first.
    LiveTaskList watchCompletedOn(const QDateTime& day);

    // Due date-times of the open tasks, for per-day counts.
    QList<QDateTime> openDueDates();
    // Finished, archived or deleted tasks that still carry an alert time.
    QList<TaskEntry> notifiableInactiveTasks();
    PackedIds notifiableInactiveTaskIds();
    // Archived tasks finished (or, without completed_at, last changed) before the cut-off.
    QStringList archivedTaskIdsBefore(const QDateTime& cutoff);

    // The in-memory copy of the task rows the open lists filter; shared while a
    // holder lives. Call catchUp() on it before reading.
    std::shared_ptr<TaskRowMirror> rowMirror();
    // projectTasks() answered from that copy when open lists hold one (the running app's
    // sidebar does); none when no copy is held, as reading every row to answer would cost
    // more than the query. Throws DatabaseError.
    std::optional<QList<TaskEntry>> projectTasksFromMirror(const QString& projectId, bool includeCompleted);
    // Hands each of the same tasks to `visit` where that copy holds them, without
    // copying any; false when no copy is held.
    bool visitProjectTasksInMirror(const QString& projectId, bool includeCompleted,
                                   const std::function<void(const MirroredTask&)>& visit);

    // Labels by name.
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> watchLabelsForTask(const QString& taskId);
    // Each task's labels by name; a task without labels has no key.
    QHash<QString, QList<LabelEntry>> labelsForTasks(const QStringList& taskIds);
    // Every task's label names by name, deleted and archived tasks included: one table
    // for all watchers, kept from the task rows in memory (MirroredTaskLabelNames).
    std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> watchAllTaskLabelNames();
    QHash<QString, QStringList> allTaskLabelNames();

    // --- Writes --------------------------------------------------------------------

    // Inserts the task (its id must be present) and links each named label, created
    // when missing, in one transaction. Throws UserFacingError for a blank label
    // name, leaving nothing written.
    QString createTask(const TasksCompanion& task, const QStringList& labelNames);
    // Sets the given columns (title trimmed) and stamps updated_at; returns rows changed.
    qint64 updateTaskDetails(const QString& id, const TaskDetailsUpdate& update);
    // Completed with completed_at now, or open with completed_at cleared.
    qint64 toggleTask(const QString& id, bool done);
    // Reopens a recurring task at its next due date; an absent reminder keeps the old one.
    qint64 advanceRecurringTask(const QString& id, const QDateTime& nextDue,
                                const Value<QDateTime>& reminderAt = Value<QDateTime>::absent());
    qint64 setAssignee(const QString& id, const std::optional<QString>& assigneeUserId);
    // Points the task's check items, comments and mentions (deleted ones included)
    // at another project, or at none, with one updated_at stamp.
    void moveChildRowsToProject(const QString& taskId, const std::optional<QString>& projectId);
    // Replaces the task's labels with the trimmed, non-blank, distinct names.
    void setTaskLabels(const QString& id, const QStringList& labelNames);
    // An open, unarchived copy with the same labels and live check items; the empty
    // text when the task is missing or deleted.
    QString duplicateTask(const QString& id);
    qint64 deleteTask(const QString& id);
    qint64 restoreTask(const QString& id);
    qint64 archiveTask(const QString& id);
    qint64 unarchiveTask(const QString& id);
    // Archives non-recurring tasks completed before the cut-off; returns how many.
    qint64 archiveCompletedBefore(const QDateTime& cutoff);

private:
    // A list over the copy, in the open-task order, of the tasks passing `test`.
    // `rowsPerTurn`: its first build goes over the rows in memory this many a turn (0: in one go).
    LiveTaskList watchMirrored(const QSet<QString>& tables, TaskFilter filter, qsizetype rowsPerTurn = 0);
    LiveTaskList watchTasks(const QString& clause, const QList<SqlValue>& arguments);
    QList<TaskEntry> selectTasks(const QString& clause, const QList<SqlValue>& arguments);
    qint64 updateTask(const QString& id, const TasksCompanion& changes);
    void linkLabel(const QString& taskId, const QString& labelId);
    // Takes in what was committed; true when the rows in memory answer as the file would.
    bool rowsInMemoryAreCurrent(TaskRowMirror& mirror);
    // Shared by the lists by label while any of them lives.
    std::shared_ptr<ChangedTaskLinks> changedTaskLinks();

    KorvaneDatabase& m_db;
    TaskLabelReader m_labelReader{m_db};
    std::weak_ptr<TaskRowMirror> m_mirror;
    std::weak_ptr<MirroredTaskLabelNames> m_labelNames;
    std::weak_ptr<ChangedTaskLinks> m_changedTaskLinks;
};

} // namespace korvane

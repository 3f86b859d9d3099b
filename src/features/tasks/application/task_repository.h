#pragma once

#include "database/daos/task_dao.h"
#include "features/activity/application/task_activity_logger.h"
#include "features/quick_add/domain/quick_add_parser.h"
#include "features/tasks/application/filter_query_matcher.h"
#include "features/tasks/application/task_field_edits.h"
#include "features/tasks/domain/quick_edit_result.h"
#include "features/tasks/domain/recurrence_engine.h"
#include "features/tasks/domain/task_draft.h"
#include "features/tasks/domain/task_list_query.h"
#include "features/tasks/domain/task_priority.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class ActivityLogRepository;
class KorvaneDatabase;

// Every task command as one transaction with its activity entry; only updateTask
// also records a patch intent. Commands on a missing or deleted task change nothing
// and raise nothing. Without an activity-log repository no entries are written.
class TaskRepository
{
public:
    using Clock = std::function<QDateTime()>;

    explicit TaskRepository(KorvaneDatabase& database, std::shared_ptr<ActivityLogRepository> activityLog = nullptr);

    // For tests: the current local time the commands use.
    void setClock(Clock now) { m_now = std::move(now); }

    // --- Adding and editing -------------------------------------------------------

    // Throws UserFacingError("Введите название задачи") for a blank title.
    QString addTask(const TaskDraft& draft, const std::optional<QString>& userId);
    void updateTask(const QString& id, const QString& title, TaskPriority priority, const TaskFieldEdits& edits = {});
    // Writes only the columns `edits` carries: a field edited on one device does not
    // overwrite a field changed elsewhere meanwhile. A title it carries is checked
    // as in updateTask.
    // False when the task is gone (deleted here or on another device): nothing is written.
    bool editTask(const QString& id, const TaskFieldEdits& edits);
    // Applies a quick-add line to a stored task, all in one transaction.
    QuickEditResult applyQuickEditToTask(const QString& text, const QString& taskId, const std::optional<QString>& userId);

    // --- Single-field commands ----------------------------------------------------

    // The ids of the check items completed with the task (for undo).
    QStringList setCompleted(bool done, const QString& id);
    void setDueDate(const std::optional<QDateTime>& due, const QString& id);
    void setDueDateMany(const std::optional<QDateTime>& due, const QStringList& ids);
    void setDeadline(const std::optional<QDateTime>& deadline, const QString& id);
    void setReminderAt(const std::optional<QDateTime>& reminderAt, const QString& id);
    void setPriority(TaskPriority priority, const QString& id);
    void setProject(const std::optional<QString>& projectId, const QString& id);
    void setSection(const std::optional<QString>& sectionId, const QString& id);
    void setAssignee(const std::optional<QString>& assigneeUserId, const QString& id);
    void setTaskLabels(const QStringList& names, const QString& id);
    void archiveTask(const QString& id);
    void unarchiveTask(const QString& id);
    void deleteTask(const QString& id);
    void restoreTask(const QString& id);
    void deleteTasksBulk(const QStringList& ids);
    // Deletes those of `ids` that are archived at the moment of the write (one
    // transaction); returns the ids deleted.
    QStringList deleteArchivedTasks(const QStringList& ids);
    // The copy's id, or the empty text when the task is missing.
    QString duplicateTask(const QString& id);
    void reopenCheckItems(const QStringList& checkItemIds);
    // Throws UserFacingError("Введите название метки") for a blank name.
    QString createLabel(const QString& name);
    std::optional<TaskEntry> findTask(const QString& id);
    // The stored tasks among `ids` (a missing or deleted one is left out).
    QList<TaskEntry> findTasks(const QStringList& ids);

    // --- Queries ------------------------------------------------------------------

    // A list by scope; `now` (default: the current time) is fixed for the stream's
    // life. The project scope without a project id throws std::invalid_argument.
    LiveTaskList watchTasks(const TaskListQuery& query, bool includeCompleted = false,
                            const std::optional<QDateTime>& now = std::nullopt);
    LiveTaskList watchOverdueTasks(const std::optional<QDateTime>& now = std::nullopt);
    // The first `count` tasks of watchOverdueTasks, as shown by hand, while the task
    // rows are first read into memory, or at its first answer once they are in; none
    // afterwards (TaskDao::watchFirstRows).
    std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> watchOverdueFirstRows(const QDateTime& now, int count);
    // The same for the inbox's open tasks.
    std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> watchInboxFirstRows(int count);
    // The upcoming tasks of the first days, enough for `count` rows, read once
    // (TaskDao::upcomingFirstDays).
    QList<TaskEntry> upcomingFirstDays(const QDateTime& now, int count);
    std::shared_ptr<LiveQuery<std::optional<TaskEntry>>> watchTask(const QString& id);
    std::shared_ptr<LiveQuery<QList<LabelEntry>>> watchTaskLabels(const QString& id);
    LiveTaskList watchAssignedTo(const QString& userId);
    // How many tasks the open list of `query` (inbox, today or upcoming) holds, kept
    // without copying them (today: the Today screen's two lists, overdue included); with `keptUser`, tasks assigned to someone else are left
    // out, as the lists leave them out when others' tasks are hidden.
    LiveTaskCount countTasks(const TaskListQuery& query, const std::optional<QDateTime>& now = std::nullopt,
                             const std::optional<QString>& keptUser = std::nullopt);
    LiveTaskCount countAssignedTo(const QString& userId);
    LiveTaskList watchArchivedTasks();
    LiveTaskList watchCompletedOn(const QDateTime& day);
    LiveTaskList watchLabelTasks(const QString& labelId);
    // The visible tasks that match a line of the filter language, re-filtered after
    // every change of the tasks.
    LiveTaskList watchFilteredTasks(const QString& text);
    QList<TaskEntry> allOpenTasksOnce();
    PackedIds openTaskIdsOnce();
    PackedIds notifiableInactiveTaskIdsOnce();
    // Open tasks per local due day.
    QMap<QDate, int> dueDateCounts();

private:
    QDateTime now() const { return m_now(); }
    QStringList deleteTasksWhere(const QStringList& ids, const std::function<bool(const TaskEntry&)>& wanted);
    // The inbox (none) for a blank name; else the project of that name, created
    // with its owner row when missing. Runs inside the caller's transaction.
    std::optional<QString> resolveProjectName(const std::optional<QString>& name, const std::optional<QString>& userId);
    void writeDueDate(const std::optional<QDateTime>& due, const TaskEntry& task);
    // Runs `command` with the live task inside one transaction; a missing or
    // deleted task runs nothing.
    template<typename Command>
    void withLiveTask(const QString& id, Command command);
    // The "task_modified" entry of a single-field command.
    void logFieldChange(const TaskEntry& task, TaskModificationField field, const std::optional<QString>& projectId,
                        const std::optional<QDateTime>& newDueDate = {}, const std::optional<QDateTime>& newDeadline = {},
                        const std::optional<QDateTime>& newReminderAt = {}, const std::optional<qint64>& newPriority = {});
    QStringList labelNamesOf(const QString& taskId);

    KorvaneDatabase& m_db;
    TaskDao& m_tasks;
    std::shared_ptr<ActivityLogRepository> m_activityLog;
    TaskActivityLogger m_log;
    const QuickAddParser m_quickAddParser{};
    FilterQueryMatcher m_filterMatcher{m_db};
    const RecurrenceEngine m_recurrence{};
    Clock m_now;
};

} // namespace korvane

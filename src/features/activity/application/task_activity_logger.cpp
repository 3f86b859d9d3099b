/*
 * Turns task events into activity log entries. Each method builds the payload for its event, then
 * hands it to the repository with the matching entry type and the ids it has. The repository
 * shortens long payloads and writes the row. Without a repository the calls do nothing, so callers
 * need no check of their own.
 */
#include "features/activity/application/task_activity_logger.h"

#include "features/activity/application/activity_log_repository.h"
#include "features/activity/domain/activity_payloads.h"

namespace korvane {

// A null repository is allowed and turns logging off. The pointer is not owned, so a repository
// passed here must outlive the logger.
TaskActivityLogger::TaskActivityLogger(ActivityLogRepository* repository)
    : m_repository(repository)
{
}

void TaskActivityLogger::taskCreated(const std::optional<QString>& projectId, const QString& taskId, const QString& title,
                                     const std::optional<QString>& userId)
{
    // The log call takes the task id before the project id, the reverse of this method's
    // parameters. Both are optional strings there, so a swap would compile and file the entry
    // under wrong ids.
    if (m_repository)
        m_repository->log(taskTitlePayload(title), ActivityEntryType::TaskCreated, taskId, projectId, userId);
}

// No user id is passed on, so the entry is written without one.
void TaskActivityLogger::taskCompleted(const std::optional<QString>& projectId, const QString& taskId, const QString& title)
{
    if (m_repository)
        m_repository->log(taskTitlePayload(title), ActivityEntryType::TaskCompleted, taskId, projectId);
}

void TaskActivityLogger::taskUncompleted(const std::optional<QString>& projectId, const QString& taskId, const QString& title)
{
    if (m_repository)
        m_repository->log(taskTitlePayload(title), ActivityEntryType::TaskUncompleted, taskId, projectId);
}

// The title is optional here, so a deletion can be logged when the title is not known.
void TaskActivityLogger::taskDeleted(const std::optional<QString>& projectId, const QString& taskId,
                                     const std::optional<QString>& title)
{
    if (m_repository)
        m_repository->log(taskDeletedPayload(title), ActivityEntryType::TaskDeleted, taskId, projectId);
}

// The assignee goes into the payload only; it is not passed as the entry's user.
void TaskActivityLogger::taskAssigned(const std::optional<QString>& assigneeUserId, const std::optional<QString>& projectId,
                                      const QString& taskId, const std::optional<QString>& title)
{
    if (m_repository)
        m_repository->log(taskAssignedPayload(title, assigneeUserId), ActivityEntryType::TaskAssigned, taskId, projectId);
}

// The three dates share one type and are passed on by position, so their order must match the
// payload builder's.
void TaskActivityLogger::taskModified(const QList<TaskModificationField>& fields, TaskModificationField mainField,
                                      const std::optional<QString>& projectId, const QString& taskId, const QString& title,
                                      const std::optional<QDateTime>& newDueDate,
                                      const std::optional<QDateTime>& newDeadline,
                                      const std::optional<QDateTime>& newReminderAt,
                                      const std::optional<qint64>& newPriority)
{
    if (!m_repository)
        return;
    m_repository->log(taskModifiedPayload(title, mainField, fields, newDueDate, newDeadline, newReminderAt, newPriority),
                      ActivityEntryType::TaskModified, taskId, projectId);
}

// The old due date comes first and the new one last, but the payload takes them side by side, old
// before new.
void TaskActivityLogger::recurringTaskAdvanced(const QDateTime& fromDueDate, const std::optional<QString>& projectId,
                                               const QString& recurrenceRule, const QString& taskId, const QString& title,
                                               const QDateTime& toDueDate)
{
    if (!m_repository)
        return;
    m_repository->log(recurringTaskAdvancedPayload(title, fromDueDate, toDueDate, recurrenceRule),
                      ActivityEntryType::RecurringTaskAdvanced, taskId, projectId);
}

// One entry covers the whole batch, so it carries no task or project id. The count is passed
// separately and is not checked against the number of titles.
void TaskActivityLogger::tasksBulkDeleted(qint64 count, const QStringList& titles)
{
    if (m_repository)
        m_repository->log(tasksBulkDeletedPayload(count, titles), ActivityEntryType::TasksBulkDeleted);
}

} // namespace korvane

#pragma once

#include "features/activity/domain/task_modification_field.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

class ActivityLogRepository;

// The task repository's activity entries, one call per entry, run inside the
// command's transaction. Without a repository every call writes nothing.
class TaskActivityLogger
{
public:
    explicit TaskActivityLogger(ActivityLogRepository* repository);

    // Only a new task's entry names its user; the others take the signed-in user.
    void taskCreated(const std::optional<QString>& projectId, const QString& taskId, const QString& title,
                     const std::optional<QString>& userId = {});
    void taskCompleted(const std::optional<QString>& projectId, const QString& taskId, const QString& title);
    void taskUncompleted(const std::optional<QString>& projectId, const QString& taskId, const QString& title);
    void taskDeleted(const std::optional<QString>& projectId, const QString& taskId, const std::optional<QString>& title);
    void taskAssigned(const std::optional<QString>& assigneeUserId, const std::optional<QString>& projectId,
                      const QString& taskId, const std::optional<QString>& title);
    void taskModified(const QList<TaskModificationField>& fields, TaskModificationField mainField,
                      const std::optional<QString>& projectId, const QString& taskId, const QString& title,
                      const std::optional<QDateTime>& newDueDate = {}, const std::optional<QDateTime>& newDeadline = {},
                      const std::optional<QDateTime>& newReminderAt = {}, const std::optional<qint64>& newPriority = {});
    void recurringTaskAdvanced(const QDateTime& fromDueDate, const std::optional<QString>& projectId,
                               const QString& recurrenceRule, const QString& taskId, const QString& title,
                               const QDateTime& toDueDate);
    // `count` is the number of ids asked for; only the first five titles are kept.
    void tasksBulkDeleted(qint64 count, const QStringList& titles);

private:
    ActivityLogRepository* m_repository = nullptr;
};

} // namespace korvane

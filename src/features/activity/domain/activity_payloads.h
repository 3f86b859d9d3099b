#pragma once

#include "features/activity/domain/activity_payload.h"
#include "features/activity/domain/task_modification_field.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// The payload of each entry type, keys in their stored order. A title that is none
// (the task was not found) leaves its key out.

constexpr int kActivityPreviewLength = 120;
constexpr int kBulkDeletedTitleCount = 5;

// The trimmed text; past 120 characters its first 117 and "…".
QString activityPreview(const QString& text);
// Local date-time as "2024-03-31T09:05:00.000" (no zone).
QString activityDateTimeText(const QDateTime& value);

// "task_created", "task_completed", "task_uncompleted": {"title"}.
ActivityPayload taskTitlePayload(const QString& title);
ActivityPayload recurringTaskAdvancedPayload(const QString& title, const QDateTime& fromDueDate, const QDateTime& toDueDate,
                                             const QString& recurrenceRule);
// `fields` in the order the change was detected; the dates and priority only when given.
ActivityPayload taskModifiedPayload(const QString& title, TaskModificationField mainField,
                                    const QList<TaskModificationField>& fields,
                                    const std::optional<QDateTime>& newDueDate = {},
                                    const std::optional<QDateTime>& newDeadline = {},
                                    const std::optional<QDateTime>& newReminderAt = {},
                                    const std::optional<qint64>& newPriority = {});
ActivityPayload taskDeletedPayload(const std::optional<QString>& title);
// The count of ids requested and the first five titles found.
ActivityPayload tasksBulkDeletedPayload(qint64 count, const QStringList& titles);
// "assigneeUserId" is always written, null when unassigned.
ActivityPayload taskAssignedPayload(const std::optional<QString>& title, const std::optional<QString>& assigneeUserId);
// Bodies are given whole and stored as previews; mentions only when there are some.
ActivityPayload commentAddedPayload(const std::optional<QString>& title, const QString& body,
                                    const QStringList& mentionedUserIds);
ActivityPayload commentEditedPayload(const std::optional<QString>& title, const QString& bodyBefore,
                                     const QString& bodyAfter, const QStringList& mentionedUserIds);
ActivityPayload commentDeletedPayload(const std::optional<QString>& title, const QString& body);

} // namespace korvane

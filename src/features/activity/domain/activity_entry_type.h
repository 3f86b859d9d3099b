#pragma once

#include <QDebug>
#include <QString>

namespace korvane {

// The kinds of activity-log entries this app writes.
enum class ActivityEntryType
{
    TaskCreated,
    TaskCompleted,
    TaskUncompleted,
    RecurringTaskAdvanced,
    TaskModified,
    TaskDeleted,
    TasksBulkDeleted,
    TaskAssigned,
    CommentAdded,
    CommentEdited,
    CommentDeleted,
};

// The stored snake-case type ("task_created", "tasks_bulk_deleted" …).
QString activityEntryTypeName(ActivityEntryType type);

QDebug operator<<(QDebug debug, ActivityEntryType type);

} // namespace korvane

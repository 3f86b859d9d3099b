/*
 * Maps each activity entry type to the snake-case name it is stored under, and prints it for debug
 * output through the same mapping. Entries already stored carry these texts, so changing one here
 * leaves older rows with the former name.
 */
#include "features/activity/domain/activity_entry_type.h"

namespace korvane {

QString activityEntryTypeName(ActivityEntryType type)
{
    switch (type) {
    case ActivityEntryType::TaskCreated: return QStringLiteral("task_created");
    case ActivityEntryType::TaskCompleted: return QStringLiteral("task_completed");
    case ActivityEntryType::TaskUncompleted: return QStringLiteral("task_uncompleted");
    case ActivityEntryType::RecurringTaskAdvanced: return QStringLiteral("recurring_task_advanced");
    case ActivityEntryType::TaskModified: return QStringLiteral("task_modified");
    case ActivityEntryType::TaskDeleted: return QStringLiteral("task_deleted");
    case ActivityEntryType::TasksBulkDeleted: return QStringLiteral("tasks_bulk_deleted");
    case ActivityEntryType::TaskAssigned: return QStringLiteral("task_assigned");
    case ActivityEntryType::CommentAdded: return QStringLiteral("comment_added");
    case ActivityEntryType::CommentEdited: return QStringLiteral("comment_edited");
    case ActivityEntryType::CommentDeleted: return QStringLiteral("comment_deleted");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new type lacks its case.
    return QString();
}

QDebug operator<<(QDebug debug, ActivityEntryType type)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "ActivityEntryType." << activityEntryTypeName(type);
    return debug;
}

} // namespace korvane

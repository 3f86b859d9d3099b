#include "features/reports/presentation/activity_group_style.h"

namespace korvane {

ActivityGroupStyle activityGroupStyle(ActivityEventGroup group)
{
    switch (group) {
    case ActivityEventGroup::Added: return {QStringLiteral("Добавленные задачи"), ReportsIcon::Add, 0xFFEAB308};
    case ActivityEventGroup::Modified: return {QStringLiteral("Измененные задачи"), ReportsIcon::SyncAlt, 0xFF0EA5E9};
    case ActivityEventGroup::Completed: return {QStringLiteral("Выполненные задачи"), ReportsIcon::Check, 0xFF16A34A};
    case ActivityEventGroup::Uncompleted:
        return {QStringLiteral("Невыполненные задачи"), ReportsIcon::RadioOff, 0xFF6B7280};
    case ActivityEventGroup::Deleted: return {QStringLiteral("Удаленные задачи"), ReportsIcon::Remove, 0xFF6B7280};
    case ActivityEventGroup::CommentAdded:
        return {QStringLiteral("Добавленные комментарии"), ReportsIcon::ChatBubble, 0xFF1F2937};
    case ActivityEventGroup::CommentDeleted:
        return {QStringLiteral("Удаленные комментарии"), ReportsIcon::SpeakerNotesOff, 0xFFB91C1C};
    }
    return {};
}

} // namespace korvane

/*
 * Gives an activity event group its label, icon and ARGB colour for display, the top byte of the
 * colour being full opacity.
 */
#include "features/reports/presentation/activity_group_style.h"

namespace korvane {

ActivityGroupStyle activityGroupStyle(ActivityEventGroup group)
{
    // With no default case, compilers that check enum switches can point out a group added later.
    switch (group) {
    case ActivityEventGroup::Added: return {QStringLiteral("Добавленные задачи"), AppIcon::Plus, 0xFFEAB308};
    case ActivityEventGroup::Modified: return {QStringLiteral("Измененные задачи"), AppIcon::SyncAlt, 0xFF0EA5E9};
    case ActivityEventGroup::Completed: return {QStringLiteral("Выполненные задачи"), AppIcon::Check, 0xFF16A34A};
    case ActivityEventGroup::Uncompleted:
        return {QStringLiteral("Невыполненные задачи"), AppIcon::CircleOutline, 0xFF6B7280};
    case ActivityEventGroup::Deleted: return {QStringLiteral("Удаленные задачи"), AppIcon::Remove, 0xFF6B7280};
    case ActivityEventGroup::CommentAdded:
        return {QStringLiteral("Добавленные комментарии"), AppIcon::ChatBubble, 0xFF1F2937};
    case ActivityEventGroup::CommentDeleted:
        return {QStringLiteral("Удаленные комментарии"), AppIcon::SpeakerNotesOff, 0xFFB91C1C};
    }
    // Reached only by a value without a case above; the label is then empty and the colour zero.
    return {};
}

} // namespace korvane

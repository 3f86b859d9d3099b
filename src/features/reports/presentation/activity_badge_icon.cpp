/*
 * Translates the badge icon named by an entry's visuals into the application's own icon set, for
 * the feed delegate to paint.
 */
#include "features/reports/presentation/activity_badge_icon.h"

namespace korvane {

AppIcon activityBadgeIcon(ActivityBadgeIcon icon)
{
    // There is no default label, so a compiler that warns about incomplete switches can point out
    // a new badge value. Until it gets a case, the return below shows it as History.
    switch (icon) {
    case ActivityBadgeIcon::Add: return AppIcon::Plus;
    case ActivityBadgeIcon::Check: return AppIcon::Check;
    case ActivityBadgeIcon::RadioOff: return AppIcon::CircleOutline;
    case ActivityBadgeIcon::Remove: return AppIcon::Remove;
    case ActivityBadgeIcon::DeleteSweep: return AppIcon::DeleteSweep;
    case ActivityBadgeIcon::PersonOutline: return AppIcon::Person;
    case ActivityBadgeIcon::ChatBubble: return AppIcon::ChatBubble;
    case ActivityBadgeIcon::EditNote: return AppIcon::EditNote;
    case ActivityBadgeIcon::SpeakerNotesOff: return AppIcon::SpeakerNotesOff;
    case ActivityBadgeIcon::SyncAlt: return AppIcon::SyncAlt;
    case ActivityBadgeIcon::Repeat: return AppIcon::Repeat;
    case ActivityBadgeIcon::History: return AppIcon::History;
    }
    return AppIcon::History;
}

} // namespace korvane

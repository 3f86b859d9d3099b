/*
 * Writes or removes the accent colour key in the signed-in user's view preferences, editing the
 * object that modify() hands to the callback and passing its result back.
 */
#include "features/settings/application/appearance_controller.h"

#include "shared/backend/current_user.h"
#include "features/settings/domain/view_prefs.h"

namespace korvane {

bool AppearanceController::setAccentColor(const std::optional<AccentColor>& color) const
{
    const std::optional<QString> userId = currentUserId();
    if (!userId)
        return false;
    return m_viewPrefs.modify(*userId, [&](QJsonObject& prefs) {
        if (color)
            prefs.insert(kAccentColorViewPrefKey, color->hex());
        else
            prefs.remove(kAccentColorViewPrefKey);
    });
}

} // namespace korvane

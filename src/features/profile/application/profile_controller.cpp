/*
 * Writes the signed-in user's profile: asks who is signed in when called, then hands both optional
 * values to the DAO in one upsert.
 */
#include "features/profile/application/profile_controller.h"

#include "database/daos/profile_dao.h"

namespace korvane {

ProfileController::ProfileController(ProfileDao& profiles, std::function<std::optional<QString>()> currentUserId)
    : m_profiles(profiles)
    , m_currentUserId(std::move(currentUserId))
{
}

void ProfileController::updateProfile(const std::optional<QString>& avatarUrl,
                                      const std::optional<QString>& displayName)
{
    // Asked on each call, so a change of user needs no new controller.
    const std::optional<QString> userId = m_currentUserId();
    if (!userId || userId->isEmpty())
        return;
    ProfileFields fields;
    fields.displayName = displayName;
    fields.avatarUrl = avatarUrl;
    m_profiles.upsertProfile(*userId, fields);
}

} // namespace korvane

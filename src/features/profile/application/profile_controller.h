#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace korvane {

class ProfileDao;

// The one writer of the signed-in user's display name and avatar address.
class ProfileController
{
public:
    ProfileController(ProfileDao& profiles, std::function<std::optional<QString>()> currentUserId);

    // Does nothing without a signed-in user. Creates the row when there is none;
    // otherwise writes only the values given, so an absent one keeps the stored value.
    // Failures of the write reach the caller.
    void updateProfile(const std::optional<QString>& avatarUrl, const std::optional<QString>& displayName);

private:
    ProfileDao& m_profiles;
    std::function<std::optional<QString>()> m_currentUserId;
};

} // namespace korvane

#pragma once

#include "database/tables/profiles_table.h"

#include <QString>

#include <optional>

namespace korvane {

// The name a screen shows for a project member: the profile's name, else its email,
// else "Вы" for the signed-in user, else "Участник". A profile may not have synced
// yet; the user id behind it is never shown.
QString memberDisplayName(const std::optional<ProfileEntry>& profile, const QString& userId,
                          const std::optional<QString>& currentUserId);

} // namespace korvane

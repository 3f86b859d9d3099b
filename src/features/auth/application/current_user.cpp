/*
 * Keeps the signed-in user's id in one process-wide slot, which is empty until the first
 * setCurrentUserId() and is emptied again by passing none.
 */
#include "features/auth/application/current_user.h"

namespace korvane {

namespace {

std::optional<QString>& signedInUser()
{
    static std::optional<QString> userId;
    return userId;
}

} // namespace

std::optional<QString> currentUserId()
{
    return signedInUser();
}

void setCurrentUserId(const std::optional<QString>& userId)
{
    signedInUser() = userId;
}

} // namespace korvane

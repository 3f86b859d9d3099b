/*
 * Copies a backend user into the app's own form, which afterwards no longer depends on the backend
 * object.
 */
#include "features/auth/domain/app_user.h"

#include "shared/backend/backend_user.h"

namespace korvane {

std::shared_ptr<const AppUser> AppUser::fromBackendUser(const BackendUser* user)
{
    if (!user)
        return nullptr;
    // Filled while still mutable, then returned as a pointer to const.
    auto result = std::make_shared<AppUser>();
    result->id = user->id;
    result->email = user->email.value_or(QString());
    if (user->createdAt) {
        const QDateTime parsed = QDateTime::fromString(*user->createdAt, Qt::ISODateWithMs);
        if (parsed.isValid())
            result->createdAt = parsed;
    }
    return result;
}

} // namespace korvane

/*
 * Reads a user record leniently: missing or mistyped fields do not fail the parse, and an absent
 * id becomes an empty string.
 */
#include "shared/backend/backend_user.h"

namespace korvane {

namespace {

// Null, a number or a missing key gives none, while an empty string is kept as a value.
std::optional<QString> optionalString(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

BackendUser BackendUser::fromJson(const QJsonObject& object)
{
    BackendUser user;
    user.id = object.value(QLatin1String("id")).toString();
    user.email = optionalString(object, "email");
    user.createdAt = optionalString(object, "created_at");
    const QJsonValue identities = object.value(QLatin1String("identities"));
    if (identities.isArray())
        user.identities = identities.toArray();
    // toJson() returns this object, so later changes to the parsed fields are not written out.
    user.raw = object;
    return user;
}

} // namespace korvane

/*
 * Converts a session to and from the auth service's JSON object with the same keys in both
 * directions. Because toJson() writes the absolute expiry, a stored session read back later keeps
 * its old deadline instead of counting a new lifetime from the time of reading.
 */
#include "shared/backend/auth_session.h"

namespace korvane {

std::optional<AuthSession> AuthSession::fromJson(const QJsonObject& object, qint64 nowSeconds)
{
    AuthSession session;
    session.accessToken = object.value(QLatin1String("access_token")).toString();
    session.refreshToken = object.value(QLatin1String("refresh_token")).toString();
    // A token of another JSON type reads as an empty string, so it is refused like a missing one.
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    session.tokenType = object.value(QLatin1String("token_type")).toString(QStringLiteral("bearer"));
    session.expiresIn = object.value(QLatin1String("expires_in")).toInteger(0);
    const QJsonValue expiresAt = object.value(QLatin1String("expires_at"));
    // With nowSeconds 1000, "expires_in" 3600 and no numeric "expires_at", the expiry is 4600. If
    // both are missing it equals nowSeconds, so the session counts as expired at once.
    session.expiresAt = expiresAt.isDouble() ? expiresAt.toInteger() : nowSeconds + session.expiresIn;
    session.user = BackendUser::fromJson(object.value(QLatin1String("user")).toObject());
    return session;
}

QJsonObject AuthSession::toJson() const
{
    return QJsonObject{
        {QStringLiteral("access_token"), accessToken},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("token_type"), tokenType},
        {QStringLiteral("expires_in"), expiresIn},
        {QStringLiteral("expires_at"), expiresAt},
        {QStringLiteral("user"), user.toJson()},
    };
}

} // namespace korvane

#pragma once

#include "shared/backend/backend_user.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// A signed-in session: the tokens and the user they belong to.
struct AuthSession
{
    QString accessToken;
    QString refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresIn = 0;  // seconds the access token lived when issued
    qint64 expiresAt = 0;  // unix seconds
    BackendUser user;

    // A session object of the auth service; none when the tokens are missing.
    // Without "expires_at" the expiry is `nowSeconds` + "expires_in".
    static std::optional<AuthSession> fromJson(const QJsonObject& object, qint64 nowSeconds);
    QJsonObject toJson() const;
};

} // namespace korvane

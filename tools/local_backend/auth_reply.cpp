/*
 * Builds the JSON bodies of the auth endpoints from plain values, without touching the database.
 * An error takes one of two shapes depending on the request's version header, and a stored user
 * becomes the user object that clients receive.
 */
#include "local_backend/auth_reply.h"

#include "local_backend/auth_accounts.h"
#include "local_backend/backend_request.h"

#include <QJsonArray>

namespace korvane {

namespace {

// A default QJsonValue is JSON null, so a time that was never set is sent as null and not as "".
QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

BackendReply authError(const BackendRequest& request, int status, const QString& code, const QString& message,
                       const QJsonObject& extra)
{
    // A header that is present but empty counts as missing and gets the older shape.
    const QByteArray version = request.header("x-supabase-api-version");
    QJsonObject body;
    if (!version.isEmpty()) {
        body = QJsonObject{{"code", code}, {"message", message}};
    } else {
        body = QJsonObject{{"code", status}, {"error_code", code}, {"msg", message}};
    }
    // Extras go in last, so one with the same key replaces the standard field. A short password,
    // for example, adds `weak_password` next to the code.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    BackendReply reply = BackendReply::json(status, body);
    if (!version.isEmpty())
        reply.setHeader("X-Supabase-Api-Version", version);
    return reply;
}

// Whether the address is confirmed follows from emailConfirmedAt alone: when it is empty,
// email_verified is false and both confirmation times are null. The single identity reuses the
// user's id, and the password hash is left out.
QJsonObject userJson(const AuthUser& user)
{
    const QJsonObject identityData{{"email", user.email}, {"sub", user.id}, {"email_verified", !user.emailConfirmedAt.isEmpty()}};
    const QJsonObject identity{{"identity_id", user.id},
                               {"id", user.id},
                               {"user_id", user.id},
                               {"identity_data", identityData},
                               {"provider", "email"},
                               {"email", user.email},
                               {"last_sign_in_at", textOrNull(user.lastSignInAt)},
                               {"created_at", user.createdAt},
                               {"updated_at", user.updatedAt}};
    return QJsonObject{{"id", user.id},
                       {"aud", "authenticated"},
                       {"role", "authenticated"},
                       {"email", user.email},
                       {"phone", ""},
                       {"email_confirmed_at", textOrNull(user.emailConfirmedAt)},
                       {"confirmed_at", textOrNull(user.emailConfirmedAt)},
                       {"last_sign_in_at", textOrNull(user.lastSignInAt)},
                       {"app_metadata", QJsonObject{{"provider", "email"}, {"providers", QJsonArray{"email"}}}},
                       {"user_metadata", QJsonObject{}},
                       {"identities", QJsonArray{identity}},
                       {"created_at", user.createdAt},
                       {"updated_at", user.updatedAt},
                       {"is_anonymous", false}};
}

} // namespace korvane

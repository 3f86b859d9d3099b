/*
 * Issues a session's access and refresh tokens and shapes the reply that carries them. A sign-in
 * opens a session, a refresh stays in the one it names, and both store a new refresh token. A
 * repeated hand-out stores nothing and derives the current token again from its id. All of these
 * end in sessionJson, which signs the access token.
 */
#include "local_backend/session_issuer.h"

#include "database/uuid.h"
#include "local_backend/auth_accounts.h"
#include "local_backend/auth_reply.h"
#include "local_backend/backend_clock.h"
#include "local_backend/secret_hasher.h"
#include "local_backend/token_signer.h"

#include <QJsonArray>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

SessionIssuer::SessionIssuer(AuthAccounts& accounts, const TokenSigner& signer, const SecretHasher& hasher, int lifetimeSeconds)
    : m_accounts(accounts)
    , m_signer(signer)
    , m_hasher(hasher)
    , m_lifetimeSeconds(lifetimeSeconds)
{
}

QJsonObject SessionIssuer::issue(const AuthUser& user, const QString& existingSessionId, const QString& parentDigest)
{
    const QString now = isoNow();
    QString sessionId = existingSessionId;
    // Without a session id this is a sign-in: the session is stored and the sign-in time recorded.
    // A refresh passes its id and leaves both alone.
    if (sessionId.isEmpty()) {
        sessionId = newUuid();
        m_accounts.insertSession(sessionId, user.id, now);
        m_accounts.recordSignIn(user.id, now);
    }
    // The id is stored but the token is not; the token comes from the id and the hasher's process
    // key, which is what lets reissue make it again.
    const QString tokenId = SecretHasher::randomToken(24);
    const QString refreshToken = m_hasher.derivedToken(tokenId);
    m_accounts.insertRefreshToken({m_hasher.digest(refreshToken), sessionId, user.id, false, tokenId, parentDigest, {}}, now);
    return sessionJson(user, sessionId, refreshToken);
}

std::optional<QJsonObject> SessionIssuer::reissue(const AuthUser& user, const StoredRefreshToken& active)
{
    // With another process key the same id gives another token, whose digest no longer matches the
    // stored one.
    const QString refreshToken = m_hasher.derivedToken(active.tokenId);
    if (active.tokenId.isEmpty() || m_hasher.digest(refreshToken) != active.digest)
        return std::nullopt; // made before this process started: it cannot be made again
    return sessionJson(user, active.sessionId, refreshToken);
}

QJsonObject SessionIssuer::sessionJson(const AuthUser& user, const QString& sessionId, const QString& refreshToken)
{
    // One clock reading serves claims and reply: issued at 1000 with a lifetime of 3600, both say
    // 4600.
    const qint64 issuedAt = QDateTime::currentSecsSinceEpoch();
    const qint64 expiresAt = issuedAt + m_lifetimeSeconds;
    // Needs setBaseUrl first; until then the issuer is just the path.
    const QJsonObject claims{{"iss", QString(m_baseUrl + u"/auth/v1"_s)},
                             {"sub", user.id},
                             {"aud", "authenticated"},
                             {"role", "authenticated"},
                             {"iat", issuedAt},
                             {"exp", expiresAt},
                             {"email", user.email},
                             {"phone", ""},
                             {"app_metadata", QJsonObject{{"provider", "email"}, {"providers", QJsonArray{"email"}}}},
                             {"user_metadata", QJsonObject{}},
                             {"aal", "aal1"},
                             {"amr", QJsonArray{QJsonObject{{"method", "password"}, {"timestamp", issuedAt}}}},
                             {"session_id", sessionId},
                             {"is_anonymous", false}};
    // Read again because issue may have just changed the sign-in time; the passed user stands in
    // if the account is not found.
    const AuthUser current = m_accounts.userById(user.id).value_or(user);
    return QJsonObject{{"access_token", m_signer.sign(claims)},
                       {"token_type", "bearer"},
                       {"expires_in", m_lifetimeSeconds},
                       {"expires_at", expiresAt},
                       {"refresh_token", refreshToken},
                       {"user", userJson(current)}};
}

} // namespace korvane

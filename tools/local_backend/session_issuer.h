#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

struct AuthUser;
struct StoredRefreshToken;
class AuthAccounts;
class SecretHasher;
class TokenSigner;

// Hands out sessions: a signed access token and a new single-use refresh token
// (kept as a digest), in a new session or, on refresh, in the same one. The
// refresh tokens of one session form a family, each naming the one it replaced.
class SessionIssuer
{
public:
    SessionIssuer(AuthAccounts& accounts, const TokenSigner& signer, const SecretHasher& hasher, int lifetimeSeconds);

    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    QJsonObject issue(const AuthUser& user, const QString& existingSessionId = {}, const QString& parentDigest = {});
    // A new access token with the session's current refresh token, handed out again;
    // none when that token can no longer be made.
    std::optional<QJsonObject> reissue(const AuthUser& user, const StoredRefreshToken& active);

private:
    QJsonObject sessionJson(const AuthUser& user, const QString& sessionId, const QString& refreshToken);

    AuthAccounts& m_accounts;
    const TokenSigner& m_signer;
    const SecretHasher& m_hasher;
    int m_lifetimeSeconds;
    QString m_baseUrl;
};

} // namespace korvane

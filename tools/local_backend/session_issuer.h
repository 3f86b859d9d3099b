#pragma once

#include <QJsonObject>
#include <QString>

namespace korvane {

struct AuthUser;
class AuthAccounts;
class SecretHasher;
class TokenSigner;

// Hands out sessions: a signed access token and a new single-use refresh token
// (kept as a digest), in a new session or, on refresh, in the same one.
class SessionIssuer
{
public:
    SessionIssuer(AuthAccounts& accounts, const TokenSigner& signer, const SecretHasher& hasher, int lifetimeSeconds);

    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    QJsonObject issue(const AuthUser& user, const QString& existingSessionId = {});

private:
    AuthAccounts& m_accounts;
    const TokenSigner& m_signer;
    const SecretHasher& m_hasher;
    int m_lifetimeSeconds;
    QString m_baseUrl;
};

} // namespace korvane

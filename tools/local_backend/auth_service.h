#pragma once

#include "local_backend/auth_accounts.h"
#include "local_backend/backend_reply.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace korvane {

struct BackendRequest;
class CallerResolver;
class Connection;
class DevMailbox;
class SecretHasher;
class TokenSigner;

struct AuthSettings
{
    int tokenLifetimeSeconds = 3600;
    bool autoconfirm = false;
    int emailIntervalSeconds = 60;
};

// The e-mail and password auth service under /auth/v1.
class AuthService
{
public:
    AuthService(Connection& connection, const TokenSigner& signer, const SecretHasher& hasher,
                const CallerResolver& callers, DevMailbox& mailbox, AuthSettings settings);

    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    // `path` is the part after "/auth/v1".
    BackendReply handle(const BackendRequest& request, const QString& path);
    void deleteAccount(const QString& userId);

private:
    BackendReply signUp(const BackendRequest& request);
    BackendReply resend(const BackendRequest& request);
    BackendReply token(const BackendRequest& request);
    BackendReply passwordGrant(const BackendRequest& request, const QJsonObject& body);
    BackendReply refreshGrant(const BackendRequest& request, const QJsonObject& body);
    BackendReply pkceGrant(const BackendRequest& request, const QJsonObject& body);
    BackendReply verifyCode(const BackendRequest& request);
    BackendReply verifyLink(const BackendRequest& request);
    BackendReply recover(const BackendRequest& request);
    BackendReply logout(const BackendRequest& request);
    BackendReply getUser(const BackendRequest& request);
    BackendReply updateUser(const BackendRequest& request);

    // The signed-in user of a user call, or the failure to answer with.
    std::optional<AuthUser> requireUser(const BackendRequest& request, BackendReply* failure, QString* sessionId = nullptr);
    BackendReply emailRateLimited(const BackendRequest& request) const;
    std::optional<BackendReply> checkPassword(const BackendRequest& request, const QString& password);
    // Sends a code of that kind unless one went to the address within the interval.
    bool sendCode(const QString& email, const QString& kind, const QJsonObject& body, const QString& redirectTo);
    QJsonObject issueSession(const AuthUser& user, const QString& sessionId = {});

    Connection& m_connection;
    AuthAccounts m_accounts;
    const TokenSigner& m_signer;
    const SecretHasher& m_hasher;
    const CallerResolver& m_callers;
    DevMailbox& m_mailbox;
    AuthSettings m_settings;
    QString m_baseUrl;
    QHash<QString, qint64> m_lastSentMs;
};

} // namespace korvane

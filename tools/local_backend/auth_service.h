/*
 * Declares the sign-in service for e-mail and password accounts, together with the settings it
 * runs on. Requests enter through handle(), which gets the path without its prefix, and leave as a
 * BackendReply, the result type that the private steps share. The grant methods take a parsed JSON
 * body beside the request. Accounts, sessions, mailed codes, the attempt limiter and the redirect
 * rules are members held by value, so their state lasts as long as the service does.
 */
#pragma once

#include "local_backend/attempt_limiter.h"
#include "local_backend/auth_accounts.h"
#include "local_backend/backend_reply.h"
#include "local_backend/code_mailer.h"
#include "local_backend/redirect_policy.h"
#include "local_backend/session_issuer.h"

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
    // How long a rotated refresh token still opens its session (the hosted
    // service's default): the answer carrying its successor may have been lost.
    int refreshReuseSeconds = 10;
    // Works together with attemptWindowSeconds: by default 30 failed password sign-ins per address
    // fit into a window of 300 seconds, and after that the answer is 429.
    int signInAttempts = 30;
    int attemptWindowSeconds = 300;
    int codeRequestsPerHour = 10;
    QString siteUrl;
};

// The e-mail and password auth service under /auth/v1.
class AuthService
{
public:
    // The connection, the hasher and the caller resolver are kept as references, so they must
    // outlive the service.
    AuthService(Connection& connection, const TokenSigner& signer, const SecretHasher& hasher,
                const CallerResolver& callers, DevMailbox& mailbox, AuthSettings settings);

    void setBaseUrl(const QString& baseUrl);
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
    BackendReply refreshedSession(const BackendRequest& request, const StoredRefreshToken& stored, const QString& digest);
    std::optional<BackendReply> checkPassword(const BackendRequest& request, const QString& password);

    // Members are built in the order declared here, whatever order an initializer list uses, so a
    // member that needs another one while it is constructed must stay below it.
    Connection& m_connection;
    AuthAccounts m_accounts;
    const SecretHasher& m_hasher;
    const CallerResolver& m_callers;
    SessionIssuer m_sessions;
    CodeMailer m_codes;
    AuthSettings m_settings;
    AttemptLimiter m_failedSignIns;
    RedirectPolicy m_redirects;
};

} // namespace korvane

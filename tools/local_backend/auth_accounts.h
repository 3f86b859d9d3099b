#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

class Connection;

struct AuthUser
{
    QString id;
    QString email;
    QString passwordHash;
    QString emailConfirmedAt;
    QString lastSignInAt;
    QString createdAt;
    QString updatedAt;
};

struct StoredCode
{
    qint64 id = 0;
    QString email;
    QString kind;
    QString codeChallenge;
    QString codeChallengeMethod;
};

struct StoredRefreshToken
{
    QString digest;
    QString sessionId;
    QString userId;
    bool revoked = false;
    QString tokenId;      // what the token is derived from (empty in older files)
    QString parentDigest; // the token this one replaced
    QString revokedAt;
};

struct StoredFlowCode
{
    QString userId;
    QString kind;
    QString codeChallenge;
    QString codeChallengeMethod;
};

// The account tables: users, sessions, refresh tokens, e-mail codes and PKCE flow
// codes. Secrets arrive here already hashed or digested.
class AuthAccounts
{
public:
    explicit AuthAccounts(Connection& connection) : m_connection(connection) { }

    std::optional<AuthUser> userByEmail(const QString& email);
    std::optional<AuthUser> userById(const QString& id);
    void insertUser(const AuthUser& user);
    void confirmEmail(const QString& userId, const QString& at);
    void setPasswordHash(const QString& userId, const QString& hash, const QString& at);
    void recordSignIn(const QString& userId, const QString& at);
    void deleteUser(const QString& userId);

    void insertSession(const QString& sessionId, const QString& userId, const QString& at);
    bool sessionExists(const QString& sessionId);
    void deleteSession(const QString& sessionId);
    void deleteSessionsOfUser(const QString& userId, const QString& exceptSessionId = {});

    void insertRefreshToken(const StoredRefreshToken& token, const QString& at);
    std::optional<StoredRefreshToken> refreshToken(const QString& digest);
    void revokeRefreshToken(const QString& digest, const QString& at);
    // A session's tokens form one family: reuse of a spent one revokes them all
    // and ends the session.
    void revokeTokenFamily(const QString& sessionId, const QString& at);
    // The session's newest token that is still usable.
    std::optional<StoredRefreshToken> activeRefreshToken(const QString& sessionId);

    void insertCode(const StoredCode& code, const QString& codeDigest, const QString& linkDigest, qint64 expiresAtMs);
    // The unused, unexpired code of that address and kind with that digest; marks it used.
    std::optional<StoredCode> takeCode(const QString& email, const QStringList& kinds, const QString& codeDigest, qint64 nowMs);
    std::optional<StoredCode> takeLinkCode(const QString& linkDigest, qint64 nowMs);
    // Counts a wrong code against the address's live codes of those kinds; a code
    // that reaches `maxFailures` wrong tries is dead.
    void recordWrongCode(const QString& email, const QStringList& kinds, int maxFailures);

    void insertFlowCode(const QString& digest, const StoredFlowCode& flow, qint64 expiresAtMs);
    std::optional<StoredFlowCode> takeFlowCode(const QString& digest, qint64 nowMs);

private:
    void markCodeUsed(qint64 id);

    Connection& m_connection;
};

} // namespace korvane

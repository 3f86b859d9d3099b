#pragma once

#include "local_backend/attempt_limiter.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace korvane {

class AuthAccounts;
class DevMailbox;
class SecretHasher;

// Makes sign-up and recovery codes (a 6-digit code and a link token, both kept only
// as digests) and mails them to the dev mailbox, at most one per address and kind
// within the interval, and a few per address within an hour.
class CodeMailer
{
public:
    CodeMailer(AuthAccounts& accounts, const SecretHasher& hasher, DevMailbox& mailbox, int intervalSeconds, int perHour);

    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    // False when a code of that kind went to the address within the interval, or
    // the address had its hourly share.
    // `body` may carry the PKCE "code_challenge" and "code_challenge_method".
    bool send(const QString& email, const QString& kind, const QJsonObject& body, const QString& redirectTo);

private:
    AuthAccounts& m_accounts;
    const SecretHasher& m_hasher;
    DevMailbox& m_mailbox;
    int m_intervalSeconds;
    QString m_baseUrl;
    QHash<QString, qint64> m_lastSentMs;
    AttemptLimiter m_hourly;
};

} // namespace korvane

/*
 * Issues a code and a link token for one address: both throttles are checked first, then the
 * digests are stored through AuthAccounts, and the plain values go to the mailbox. The base URL
 * must be set before the first send, since the link starts with it.
 */
#include "local_backend/code_mailer.h"

#include "local_backend/auth_accounts.h"
#include "local_backend/backend_clock.h"
#include "local_backend/dev_mailbox.h"
#include "local_backend/secret_hasher.h"

#include <QUrl>
#include <QUrlQuery>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 kCodeLifetimeMs = 3600 * 1000;

} // namespace

CodeMailer::CodeMailer(AuthAccounts& accounts, const SecretHasher& hasher, DevMailbox& mailbox, int intervalSeconds, int perHour)
    : m_accounts(accounts)
    , m_hasher(hasher)
    , m_mailbox(mailbox)
    , m_intervalSeconds(intervalSeconds)
    , m_hourly(perHour, 3600 * 1000)
{
}

bool CodeMailer::send(const QString& email, const QString& kind, const QJsonObject& body, const QString& redirectTo)
{
    // The interval runs per kind and address, while the hourly limit below counts an address's
    // mails of all kinds together.
    const QString throttleKey = kind + u':' + email;
    const qint64 now = nowMs();
    // With an interval of 60 seconds, a second send after 59,999 ms is refused and one after
    // 60,000 ms passes.
    if (m_lastSentMs.contains(throttleKey) && now - m_lastSentMs.value(throttleKey) < m_intervalSeconds * 1000LL)
        return false;
    if (m_hourly.isLimited(email, now))
        return false;
    // Noted only after both checks pass, so a refused request neither restarts the wait nor uses
    // up the hourly share.
    m_lastSentMs.insert(throttleKey, now);
    m_hourly.record(email, now);

    StoredCode code;
    code.email = email;
    code.kind = kind;
    code.codeChallenge = body.value("code_challenge").toString();
    code.codeChallengeMethod = body.value("code_challenge_method").toString();
    const QString digits = SecretHasher::randomDigits(6);
    // The prefix is part of the digested token, so a lookup must digest the token with it still
    // attached.
    const QString linkToken = (code.codeChallenge.isEmpty() ? QString() : u"pkce_"_s) + SecretHasher::randomToken();
    m_accounts.insertCode(code, m_hasher.digest(digits), m_hasher.digest(linkToken), now + kCodeLifetimeMs);

    QUrlQuery query;
    query.addQueryItem(u"token"_s, linkToken);
    query.addQueryItem(u"type"_s, kind);
    if (!redirectTo.isEmpty())
        query.addQueryItem(u"redirect_to"_s, QString::fromUtf8(QUrl::toPercentEncoding(redirectTo)));
    m_mailbox.send(email, kind, digits, m_baseUrl + u"/auth/v1/verify?"_s + query.toString(QUrl::FullyEncoded));
    return true;
}

} // namespace korvane

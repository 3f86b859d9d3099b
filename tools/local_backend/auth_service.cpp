/*
 * Answers the auth endpoints: handle picks a method by verb and path, and that method reads the
 * body, checks it, works on the account tables and returns a session, a user, a redirect or an
 * error. Sessions come from m_sessions and mailed codes from m_codes; both work through the same
 * m_accounts, so their writes join the transaction that is open. Such a path has to commit before
 * it returns if its writes are to last, and some failing paths do so on purpose. Failed sign-ins
 * are counted in memory, outside any transaction.
 */
#include "local_backend/auth_service.h"

#include "database/sqlite/transaction.h"
#include "database/uuid.h"
#include "local_backend/auth_reply.h"
#include "local_backend/backend_clock.h"
#include "local_backend/backend_request.h"
#include "local_backend/caller_resolver.h"
#include "local_backend/secret_hasher.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMinimumPasswordLength = 6;
// 300,000 ms, or five minutes, between opening a mailed link and exchanging its code in pkceGrant.
constexpr qint64 kFlowCodeLifetimeMs = 300 * 1000;
// Wrong tries after which an e-mail code is dead.
constexpr int kCodeAttempts = 5;

// A body that is not JSON, or not an object, becomes an empty object. Its fields then read as
// empty strings and are turned down by the ordinary checks.
QJsonObject bodyObject(const BackendRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

bool looksLikeEmail(const QString& email)
{
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return pattern.match(email).hasMatch();
}

// Turns a PKCE verifier into the challenge it must equal. Any method except "plain" is treated as
// S256: the SHA-256 digest in URL-safe base64 without padding, 43 characters for 32 bytes. Padding
// would make the comparison in pkceGrant fail.
QString challengeOf(const QString& verifier, const QString& method)
{
    if (method.compare(u"plain"_s, Qt::CaseInsensitive) == 0)
        return verifier;
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// 303 makes the browser fetch the new location with GET.
BackendReply redirect(const QString& location)
{
    BackendReply reply = BackendReply::empty(303);
    reply.setHeader("Location", location.toUtf8());
    return reply;
}

} // namespace

// m_accounts is handed to m_sessions and m_codes, so it must be declared before them in the class:
// members are built in declaration order, not in the order of this list. The window is widened to
// qint64 before it is multiplied, because an int would overflow from 2,147,484 seconds on.
AuthService::AuthService(Connection& connection, const TokenSigner& signer, const SecretHasher& hasher,
                         const CallerResolver& callers, DevMailbox& mailbox, AuthSettings settings)
    : m_connection(connection)
    , m_accounts(connection)
    , m_hasher(hasher)
    , m_callers(callers)
    , m_sessions(m_accounts, signer, hasher, settings.tokenLifetimeSeconds)
    , m_codes(m_accounts, hasher, mailbox, settings.emailIntervalSeconds, settings.codeRequestsPerHour)
    , m_settings(settings)
    , m_failedSignIns(settings.signInAttempts, qint64(settings.attemptWindowSeconds) * 1000)
    , m_redirects(settings.siteUrl)
{
}

// Verb and path must both match exactly, so a known path with the wrong verb ends in the 404 as
// well. /verify has two forms: POST takes a typed code, GET a clicked link.
BackendReply AuthService::handle(const BackendRequest& request, const QString& path)
{
    const QByteArray& method = request.method;
    if (method == "POST" && path == u"/signup"_s)
        return signUp(request);
    if (method == "POST" && path == u"/resend"_s)
        return resend(request);
    if (method == "POST" && path == u"/token"_s)
        return token(request);
    if (method == "POST" && path == u"/verify"_s)
        return verifyCode(request);
    if (method == "GET" && path == u"/verify"_s)
        return verifyLink(request);
    if (method == "POST" && path == u"/recover"_s)
        return recover(request);
    if (method == "POST" && path == u"/logout"_s)
        return logout(request);
    if (method == "GET" && path == u"/user"_s)
        return getUser(request);
    if (method == "PUT" && path == u"/user"_s)
        return updateUser(request);
    return authError(request, 404, u"not_found"_s, u"Not found"_s);
}

void AuthService::setBaseUrl(const QString& baseUrl)
{
    m_sessions.setBaseUrl(baseUrl);
    m_codes.setBaseUrl(baseUrl);
}

// Opens no transaction of its own, so the deletion belongs to whatever the caller has under way on
// the connection.
void AuthService::deleteAccount(const QString& userId)
{
    m_accounts.deleteUser(userId);
}

// Returns the finished 422 answer, or nothing if the password is long enough.
std::optional<BackendReply> AuthService::checkPassword(const BackendRequest& request, const QString& password)
{
    // size() counts UTF-16 units: six plain letters just pass, and a character outside the basic
    // plane counts as two.
    if (password.size() >= kMinimumPasswordLength)
        return std::nullopt;
    const QString message = u"Password should be at least %1 characters."_s.arg(kMinimumPasswordLength);
    return authError(request, 422, u"weak_password"_s, message,
                     QJsonObject{{"weak_password", QJsonObject{{"reasons", QJsonArray{"length"}}}}});
}

// What happens depends on the address: a new one gets a user row, one awaiting confirmation reuses
// its row, and a confirmed one changes nothing. With autoconfirm on, success is a session at once;
// otherwise a code is mailed and the bare user object returned.
BackendReply AuthService::signUp(const BackendRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QString email = body.value("email").toString().trimmed().toLower();
    const QString password = body.value("password").toString();
    if (!looksLikeEmail(email))
        return authError(request, 400, u"validation_failed"_s, u"Unable to validate email address: invalid format"_s);
    if (auto weak = checkPassword(request, password))
        return *weak;

    // Opened before the lookup, so that the check for an existing user and the insert belong to
    // one unit.
    Transaction transaction(m_connection);
    std::optional<AuthUser> user = m_accounts.userByEmail(email);
    const QString now = isoNow();
    if (user && !user->emailConfirmedAt.isEmpty()) {
        if (m_settings.autoconfirm)
            return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
        // Confirmation on: answer like a fresh sign-up so addresses cannot be probed.
        AuthUser decoy{newUuid(), email, {}, {}, {}, now, now};
        QJsonObject json = userJson(decoy);
        json.insert("identities", QJsonArray{});
        return BackendReply::json(200, json);
    }
    // An address waiting for confirmation keeps its first password: a second
    // sign-up only mails the code again, so nobody can take the account over.
    if (!user) {
        // The empty confirmation time is what passwordGrant later looks at to refuse a sign-in.
        user = AuthUser{newUuid(), email, SecretHasher::hashPassword(password), {}, {}, now, now};
        m_accounts.insertUser(*user);
    } else if (m_settings.autoconfirm && !SecretHasher::verifyPassword(password, user->passwordHash)) {
        // With autoconfirm no mail proves who is asking, so a repeated sign-up gets a session only
        // with the password already stored.
        return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
    }
    if (m_settings.autoconfirm) {
        m_accounts.confirmEmail(user->id, now);
        // The user is read again because `user` still holds the empty confirmation time from
        // before confirmEmail.
        const QJsonObject session = m_sessions.issue(*m_accounts.userById(user->id));
        transaction.commit();
        return BackendReply::json(200, session);
    }
    // A refused mail returns before the commit, so a user row inserted just above is not committed
    // either.
    if (!m_codes.send(email, u"signup"_s, body, request.queryValue(u"redirect_to"_s)))
        return emailRateLimited(request);
    transaction.commit();
    return BackendReply::json(200, userJson(*m_accounts.userById(user->id)));
}

// The shared answer of sign-up, resend and recovery when m_codes.send returns false.
BackendReply AuthService::emailRateLimited(const BackendRequest& request) const
{
    return authError(request, 429, u"over_email_send_rate_limit"_s,
                     u"For security purposes, you can only request this after %1 seconds."_s.arg(m_settings.emailIntervalSeconds));
}

BackendReply AuthService::resend(const BackendRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QString email = body.value("email").toString().trimmed().toLower();
    if (body.value("type").toString() != u"signup"_s)
        return authError(request, 400, u"validation_failed"_s, u"Missing one of these types: signup, email_change"_s);
    Transaction transaction(m_connection);
    const std::optional<AuthUser> user = m_accounts.userByEmail(email);
    // An unknown or already confirmed address gets the same empty object as one that was mailed.
    if (!user || !user->emailConfirmedAt.isEmpty())
        return BackendReply::json(200, QJsonObject{});
    if (!m_codes.send(email, u"signup"_s, body, request.queryValue(u"redirect_to"_s)))
        return emailRateLimited(request);
    transaction.commit();
    return BackendReply::json(200, QJsonObject{});
}

// Does not ask for a confirmed address. The recovery code goes to the mailbox, and using it
// confirms the address in verifyCode or verifyLink.
BackendReply AuthService::recover(const BackendRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QString email = body.value("email").toString().trimmed().toLower();
    Transaction transaction(m_connection);
    const std::optional<AuthUser> user = m_accounts.userByEmail(email);
    if (!user)
        return BackendReply::json(200, QJsonObject{});
    if (!m_codes.send(email, u"recovery"_s, body, request.queryValue(u"redirect_to"_s)))
        return emailRateLimited(request);
    transaction.commit();
    return BackendReply::json(200, QJsonObject{});
}

// The three grants are a password, the refresh token of an existing session, and the code that
// verifyLink put in its redirect.
BackendReply AuthService::token(const BackendRequest& request)
{
    const QString grant = request.queryValue(u"grant_type"_s);
    const QJsonObject body = bodyObject(request);
    if (grant == u"password"_s)
        return passwordGrant(request, body);
    if (grant == u"refresh_token"_s)
        return refreshGrant(request, body);
    if (grant == u"pkce"_s)
        return pkceGrant(request, body);
    return authError(request, 400, u"validation_failed"_s, u"unsupported_grant_type"_s);
}

BackendReply AuthService::passwordGrant(const BackendRequest& request, const QJsonObject& body)
{
    const QString email = body.value("email").toString().trimmed().toLower();
    const QString password = body.value("password").toString();
    // Checked before the password, so while an address is limited even the right password is
    // refused. The count is kept per address, not per client.
    if (m_failedSignIns.isLimited(email, nowMs()))
        return authError(request, 429, u"over_request_rate_limit"_s, u"Request rate limit reached"_s);
    Transaction transaction(m_connection);
    const std::optional<AuthUser> user = m_accounts.userByEmail(email);
    if (!user || !SecretHasher::verifyPassword(password, user->passwordHash)) {
        // The count lives in memory and so survives the return without a commit. Unknown addresses
        // are counted too, and get the same answer as a wrong password.
        m_failedSignIns.record(email, nowMs());
        return authError(request, 400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
    }
    // Comes after the password check, so only someone who knows the password learns that the
    // address is unconfirmed.
    if (user->emailConfirmedAt.isEmpty())
        return authError(request, 400, u"email_not_confirmed"_s, u"Email not confirmed"_s);
    const QJsonObject session = m_sessions.issue(*user);
    transaction.commit();
    return BackendReply::json(200, session);
}

// Trades a refresh token for a new one in the same session. Say the reuse interval is 10 seconds
// and token A was replaced by B at 12:00:00. A presented again at 12:00:04 gets B back, as long as
// B is still the active token; at 12:00:10 or later it ends the session and revokes all its
// tokens.
BackendReply AuthService::refreshGrant(const BackendRequest& request, const QJsonObject& body)
{
    const QString digest = m_hasher.digest(body.value("refresh_token").toString());
    Transaction transaction(m_connection);
    const std::optional<StoredRefreshToken> stored = m_accounts.refreshToken(digest);
    if (!stored)
        return authError(request, 400, u"refresh_token_not_found"_s, u"Invalid Refresh Token: Refresh Token Not Found"_s);
    // A revoked family ends its session: none of its tokens opens it again.
    if (!m_accounts.sessionExists(stored->sessionId))
        return authError(request, 400, u"session_not_found"_s, u"Invalid Refresh Token: Session Not Found"_s);
    if (stored->revoked) {
        // A spent token used again after the reuse interval means it leaked: the
        // whole family dies, the thief's newer tokens with it.
        const QDateTime revokedAt = QDateTime::fromString(stored->revokedAt, Qt::ISODateWithMs);
        // A revocation time that is missing or unreadable counts as too late, so such a token gets
        // no tolerance. The bound is inclusive: exactly refreshReuseSeconds after the revocation
        // is already late.
        if (!revokedAt.isValid()
            || revokedAt.msecsTo(QDateTime::currentDateTimeUtc()) >= qint64(m_settings.refreshReuseSeconds) * 1000) {
            m_accounts.revokeTokenFamily(stored->sessionId, isoNow());
            // Needed although the answer is an error: without the commit the revocation would not
            // last.
            transaction.commit();
            return authError(request, 400, u"refresh_token_already_used"_s, u"Invalid Refresh Token: Already Used"_s);
        }
    }
    const std::optional<AuthUser> user = m_accounts.userById(stored->userId);
    if (!user)
        return authError(request, 400, u"refresh_token_not_found"_s, u"Invalid Refresh Token: Refresh Token Not Found"_s);
    if (stored->revoked) {
        // Within the interval the answer carrying the successor may have been lost:
        // the parent of the active token gets that same token back.
        const std::optional<StoredRefreshToken> active = m_accounts.activeRefreshToken(stored->sessionId);
        // Only the direct parent qualifies. If B has since been replaced by C, the active token is
        // C with parent B, and A does not match. That case, like a reissue that yields nothing,
        // goes on to the ordinary issue below.
        if (active && active->parentDigest == digest) {
            if (const std::optional<QJsonObject> session = m_sessions.reissue(*user, *active))
                return BackendReply::json(200, *session);
        }
    }
    // For a token that was already revoked this changes nothing, since its first revocation time
    // is kept.
    m_accounts.revokeRefreshToken(digest, isoNow());
    // The session id keeps the new token in the family, and the digest is stored as its parent,
    // which the check above compares on a later reuse.
    const QJsonObject session = m_sessions.issue(*user, stored->sessionId, digest);
    transaction.commit();
    return BackendReply::json(200, session);
}

// Second half of the link flow: the client shows with its verifier that it is the one that asked
// for the mail. takeFlowCode deletes the code as it reads it, so each code allows one attempt.
BackendReply AuthService::pkceGrant(const BackendRequest& request, const QJsonObject& body)
{
    Transaction transaction(m_connection);
    const std::optional<StoredFlowCode> flow =
        m_accounts.takeFlowCode(m_hasher.digest(body.value("auth_code").toString()), nowMs());
    if (!flow)
        return authError(request, 404, u"flow_state_not_found"_s, u"invalid flow state, no valid flow state found"_s);
    // Recomputes the challenge with the method stored beside it; the request has no say in the
    // method.
    if (challengeOf(body.value("code_verifier").toString(), flow->codeChallengeMethod) != flow->codeChallenge) {
        transaction.commit(); // the auth code is spent either way
        return authError(request, 403, u"bad_code_verifier"_s, u"code challenge does not match previously saved code verifier"_s);
    }
    const std::optional<AuthUser> user = m_accounts.userById(flow->userId);
    if (!user)
        return authError(request, 404, u"user_not_found"_s, u"User not found"_s);
    const QJsonObject session = m_sessions.issue(*user);
    transaction.commit();
    return BackendReply::json(200, session);
}

BackendReply AuthService::verifyCode(const BackendRequest& request)
{
    const QJsonObject body = bodyObject(request);
    const QString type = body.value("type").toString();
    const QString email = body.value("email").toString().trimmed().toLower();
    // A code typed as "123-456" must give the same digest as "123456", so dashes are dropped
    // before hashing.
    const QString code = body.value("token").toString().remove(u'-').trimmed();
    QStringList kinds;
    // Type "email" accepts either kind of code, while "signup" and "recovery" accept only their
    // own. Any other type leaves the list empty and is refused.
    if (type == u"signup"_s || type == u"email"_s)
        kinds << u"signup"_s;
    if (type == u"recovery"_s || type == u"email"_s)
        kinds << u"recovery"_s;
    if (kinds.isEmpty())
        return authError(request, 400, u"validation_failed"_s, u"Verify requires a verification type"_s);

    Transaction transaction(m_connection);
    const std::optional<StoredCode> stored = m_accounts.takeCode(email, kinds, m_hasher.digest(code), nowMs());
    const std::optional<AuthUser> user = m_accounts.userByEmail(email);
    if (!stored || !user) {
        // Six digits can be guessed: a code dies after a few wrong tries.
        m_accounts.recordWrongCode(email, kinds, kCodeAttempts);
        // This failing path must commit, or the count of wrong tries would be lost and a code
        // would never reach its limit.
        transaction.commit();
        return authError(request, 403, u"otp_expired"_s, u"Token has expired or is invalid"_s);
    }
    // Also runs for a recovery code: having received it shows control of the mailbox just as a
    // sign-up code does.
    m_accounts.confirmEmail(user->id, isoNow());
    const QJsonObject session = m_sessions.issue(*user);
    transaction.commit();
    return BackendReply::json(200, session);
}

// Each outcome is a redirect, since a browser opens this link. Failure puts an error in the
// fragment, a link requested with a PKCE challenge puts a code in the query, and any other puts
// the tokens in the fragment.
BackendReply AuthService::verifyLink(const BackendRequest& request)
{
    const QString type = request.queryValue(u"type"_s);
    // Worked out before the token is looked up, because the error answer needs a target too.
    const QString redirectTo = m_redirects.resolve(request.queryValue(u"redirect_to"_s),
                                                   type == u"recovery"_s ? u"korvane://auth/reset"_s : u"korvane://auth/confirm"_s);
    const QChar joiner = redirectTo.contains(u'?') ? u'&' : u'?';

    Transaction transaction(m_connection);
    const std::optional<StoredCode> stored = m_accounts.takeLinkCode(m_hasher.digest(request.queryValue(u"token"_s)), nowMs());
    const std::optional<AuthUser> user = stored ? m_accounts.userByEmail(stored->email) : std::nullopt;
    // takeLinkCode does not look at the kind, so it is compared here. A link with the wrong type
    // returns before the commit, and the used mark is not committed.
    if (!stored || !user || stored->kind != type) {
        return redirect(redirectTo + u"#error=access_denied&error_code=otp_expired&error_description="_s
                        + QString::fromLatin1(QUrl::toPercentEncoding(u"Email link is invalid or has expired"_s)));
    }
    m_accounts.confirmEmail(user->id, isoNow());
    if (!stored->codeChallenge.isEmpty()) {
        // The plain code leaves only in the redirect; the table holds its digest. The challenge
        // from the mail request moves along with it, so that pkceGrant can check the verifier.
        const QString authCode = newUuid();
        m_accounts.insertFlowCode(m_hasher.digest(authCode),
                                  {user->id, stored->kind, stored->codeChallenge, stored->codeChallengeMethod},
                                  nowMs() + kFlowCodeLifetimeMs);
        transaction.commit();
        return redirect(redirectTo + joiner + u"code="_s + authCode);
    }
    const QJsonObject session = m_sessions.issue(*user);
    transaction.commit();
    QUrlQuery fragment;
    // toVariant() is needed for the numeric fields: QJsonValue::toString() gives an empty string
    // for a number, whereas the variant turns 3600 into "3600".
    for (const char* key : {"access_token", "expires_at", "expires_in", "refresh_token", "token_type"})
        fragment.addQueryItem(QString::fromLatin1(key), session.value(QLatin1String(key)).toVariant().toString());
    fragment.addQueryItem(u"type"_s, type);
    // Browsers do not send the fragment to a server, so the tokens stay on the client's side.
    return redirect(redirectTo + u'#' + fragment.toString(QUrl::FullyEncoded));
}

// Checks in turn the header, the token, its session and its user. On failure it fills *failure,
// which must not be null, and returns nothing. sessionId may be null and is written only on
// success.
std::optional<AuthUser> AuthService::requireUser(const BackendRequest& request, BackendReply* failure, QString* sessionId)
{
    if (request.authorization("Bearer").isEmpty()) {
        *failure = authError(request, 401, u"no_authorization"_s, u"This endpoint requires a Bearer token"_s);
        return std::nullopt;
    }
    const Caller caller = m_callers.resolve(request);
    if (!caller.isUser()) {
        *failure = authError(request, 403, u"bad_jwt"_s,
                             caller.state == Caller::State::Expired ? u"invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"_s
                                                                    : u"invalid JWT: unable to parse or verify signature"_s);
        return std::nullopt;
    }
    // This is what makes a logout work at once: an access token that has not expired yet is
    // refused as soon as its session row is gone.
    if (!m_accounts.sessionExists(caller.sessionId)) {
        *failure = authError(request, 403, u"session_not_found"_s, u"Session from session_id claim in JWT does not exist"_s);
        return std::nullopt;
    }
    std::optional<AuthUser> user = m_accounts.userById(caller.userId);
    if (!user) {
        *failure = authError(request, 404, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
        return std::nullopt;
    }
    if (sessionId)
        *sessionId = caller.sessionId;
    return user;
}

BackendReply AuthService::logout(const BackendRequest& request)
{
    BackendReply failure;
    QString sessionId;
    const std::optional<AuthUser> user = requireUser(request, &failure, &sessionId);
    if (!user)
        return failure;
    // A missing scope means "global", and so does an unknown one, through the last branch.
    // "global" ends the caller's own session too, "others" keeps just that one, and "local" ends
    // nothing else.
    const QString scope = request.hasQuery(u"scope"_s) ? request.queryValue(u"scope"_s) : u"global"_s;
    Transaction transaction(m_connection);
    if (scope == u"local"_s)
        m_accounts.deleteSession(sessionId);
    else if (scope == u"others"_s)
        m_accounts.deleteSessionsOfUser(user->id, sessionId);
    else
        m_accounts.deleteSessionsOfUser(user->id);
    transaction.commit();
    return BackendReply::empty(204);
}

BackendReply AuthService::getUser(const BackendRequest& request)
{
    BackendReply failure;
    const std::optional<AuthUser> user = requireUser(request, &failure);
    if (!user)
        return failure;
    return BackendReply::json(200, userJson(*user));
}

BackendReply AuthService::updateUser(const BackendRequest& request)
{
    BackendReply failure;
    const std::optional<AuthUser> user = requireUser(request, &failure);
    if (!user)
        return failure;
    const QJsonObject body = bodyObject(request);
    // Only the password can be changed here; other fields in the body are ignored, and without a
    // password the user comes back as stored.
    if (body.contains("password")) {
        const QString password = body.value("password").toString();
        if (auto weak = checkPassword(request, password))
            return *weak;
        // Only the hash is stored, so "same as before" is found by verifying the new password
        // against the old hash.
        if (SecretHasher::verifyPassword(password, user->passwordHash))
            return authError(request, 422, u"same_password"_s, u"New password should be different from the old password."_s);
        m_accounts.setPasswordHash(user->id, SecretHasher::hashPassword(password), isoNow());
    }
    // Read again so that the answer shows the new updated_at; `user` was loaded before the change.
    return BackendReply::json(200, userJson(*m_accounts.userById(user->id)));
}

} // namespace korvane

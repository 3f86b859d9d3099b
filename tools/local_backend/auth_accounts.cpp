/*
 * Keeps the SQL for the account tables, with short statements run on the connection handed in. No
 * method opens a transaction, so a caller whose steps must stand or fall together has to wrap them
 * in one. E-mail addresses are lower-cased both when stored and when looked up, and tokens and
 * codes are found by their digest. Taking a code also spends it, which is what makes it work once.
 */
#include "local_backend/auth_accounts.h"

#include "database/sqlite/statement.h"

#include <QStringList>

namespace korvane {

namespace {

// The order is shared by three places: readUser reads columns 0 to 6, insertUser binds ?1 to ?7,
// and AuthUser declares its fields the same way. Change all of them together.
constexpr const char* kUserColumns =
    "id, email, password_hash, email_confirmed_at, last_sign_in_at, created_at, updated_at";

AuthUser readUser(const Statement& row)
{
    return AuthUser{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.text(6)};
}

// Reads by position, so the queries in takeCode and takeLinkCode must both list id, email, kind,
// challenge and method in this order.
StoredCode readCode(const Statement& row)
{
    return StoredCode{row.integer(0), row.text(1), row.text(2), row.text(3), row.text(4)};
}

} // namespace

std::optional<AuthUser> AuthAccounts::userByEmail(const QString& email)
{
    Statement select(m_connection, QStringLiteral("SELECT %1 FROM auth_users WHERE email = ?1").arg(QLatin1String(kUserColumns)));
    select.bind(1, email.toLower());
    if (!select.step())
        return std::nullopt;
    return readUser(select);
}

std::optional<AuthUser> AuthAccounts::userById(const QString& id)
{
    Statement select(m_connection, QStringLiteral("SELECT %1 FROM auth_users WHERE id = ?1").arg(QLatin1String(kUserColumns)));
    select.bind(1, id);
    if (!select.step())
        return std::nullopt;
    return readUser(select);
}

void AuthAccounts::insertUser(const AuthUser& user)
{
    Statement insert(m_connection, QStringLiteral("INSERT INTO auth_users (%1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                                       .arg(QLatin1String(kUserColumns)));
    // Empty times go in as NULL, not as "". confirmEmail relies on this: COALESCE passes over NULL
    // only, so an empty string would stay and the address would never count as confirmed.
    insert.bindAll({user.id, user.email.toLower(), user.passwordHash,
                    user.emailConfirmedAt.isEmpty() ? SqlValue() : SqlValue(user.emailConfirmedAt),
                    user.lastSignInAt.isEmpty() ? SqlValue() : SqlValue(user.lastSignInAt), user.createdAt,
                    user.updatedAt});
    insert.execute();
}

void AuthAccounts::confirmEmail(const QString& userId, const QString& at)
{
    // The first confirmation time is kept. Confirmed at 10:00 and again at 12:00, the row still
    // says 10:00, while updated_at moves to 12:00.
    Statement update(m_connection, QStringLiteral("UPDATE auth_users SET email_confirmed_at = COALESCE(email_confirmed_at, ?2), "
                                                  "updated_at = ?2 WHERE id = ?1"));
    update.bindAll({userId, at});
    update.execute();
}

void AuthAccounts::setPasswordHash(const QString& userId, const QString& hash, const QString& at)
{
    Statement update(m_connection, QStringLiteral("UPDATE auth_users SET password_hash = ?2, updated_at = ?3 WHERE id = ?1"));
    update.bindAll({userId, hash, at});
    update.execute();
}

void AuthAccounts::recordSignIn(const QString& userId, const QString& at)
{
    // Leaves updated_at alone, unlike the two updates above.
    Statement update(m_connection, QStringLiteral("UPDATE auth_users SET last_sign_in_at = ?2 WHERE id = ?1"));
    update.bindAll({userId, at});
    update.execute();
}

void AuthAccounts::deleteUser(const QString& userId)
{
    // Rows that point at the user go before the user row, so no step leaves a token or session
    // without its owner. ?1 is the user's id in each statement, although the last one compares it
    // with `id`.
    for (const char* sql : {"DELETE FROM auth_refresh_tokens WHERE user_id = ?1", "DELETE FROM auth_sessions WHERE user_id = ?1",
                            "DELETE FROM auth_flow_codes WHERE user_id = ?1", "DELETE FROM auth_users WHERE id = ?1"}) {
        Statement remove(m_connection, QString::fromLatin1(sql));
        remove.bind(1, userId);
        remove.execute();
    }
}

void AuthAccounts::insertSession(const QString& sessionId, const QString& userId, const QString& at)
{
    Statement insert(m_connection, QStringLiteral("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?1, ?2, ?3)"));
    insert.bindAll({sessionId, userId, at});
    insert.execute();
}

bool AuthAccounts::sessionExists(const QString& sessionId)
{
    Statement select(m_connection, QStringLiteral("SELECT 1 FROM auth_sessions WHERE id = ?1"));
    select.bind(1, sessionId);
    return select.step();
}

void AuthAccounts::deleteSession(const QString& sessionId)
{
    // Tokens first, then the session they belong to.
    for (const char* sql : {"DELETE FROM auth_refresh_tokens WHERE session_id = ?1", "DELETE FROM auth_sessions WHERE id = ?1"}) {
        Statement remove(m_connection, QString::fromLatin1(sql));
        remove.bind(1, sessionId);
        remove.execute();
    }
}

// Ends the user's sessions together with their refresh tokens, sparing one session if its id is
// given.
void AuthAccounts::deleteSessionsOfUser(const QString& userId, const QString& exceptSessionId)
{
    // `IS NOT` makes one statement serve both cases. With no exception ?2 is NULL, and `id IS NOT
    // NULL` holds for each session, so all go. With `<>` the comparison against NULL would be NULL
    // and nothing would be deleted.
    for (const char* sql : {"DELETE FROM auth_refresh_tokens WHERE user_id = ?1 AND session_id IS NOT ?2",
                            "DELETE FROM auth_sessions WHERE user_id = ?1 AND id IS NOT ?2"}) {
        Statement remove(m_connection, QString::fromLatin1(sql));
        remove.bindAll({userId, exceptSessionId.isEmpty() ? SqlValue() : SqlValue(exceptSessionId)});
        remove.execute();
    }
}

void AuthAccounts::insertRefreshToken(const StoredRefreshToken& token, const QString& at)
{
    // The `revoked` field of the token passed in is not written, so a new row starts with the
    // column's default. An empty parent digest, as for a token that replaces none, becomes NULL.
    Statement insert(m_connection, QStringLiteral("INSERT INTO auth_refresh_tokens (token_digest, session_id, user_id, created_at, "
                                                  "token_id, parent_digest) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bindAll({token.digest, token.sessionId, token.userId, at, token.tokenId,
                    token.parentDigest.isEmpty() ? SqlValue() : SqlValue(token.parentDigest)});
    insert.execute();
}

namespace {

// Same order as the fields of StoredRefreshToken and the positions read in readToken; `revoked` is
// an integer column turned into a bool there.
constexpr const char* kTokenColumns = "token_digest, session_id, user_id, revoked, token_id, parent_digest, revoked_at";

StoredRefreshToken readToken(const Statement& row)
{
    return StoredRefreshToken{row.text(0), row.text(1), row.text(2), row.integer(3) != 0, row.text(4), row.text(5), row.text(6)};
}

} // namespace

// Returns revoked tokens as well. refreshGrant needs them to tell the reuse of a spent token from
// a token that was never issued.
std::optional<StoredRefreshToken> AuthAccounts::refreshToken(const QString& digest)
{
    Statement select(m_connection, QStringLiteral("SELECT %1 FROM auth_refresh_tokens WHERE token_digest = ?1").arg(QLatin1String(kTokenColumns)));
    select.bind(1, digest);
    if (!select.step())
        return std::nullopt;
    return readToken(select);
}

void AuthAccounts::revokeRefreshToken(const QString& digest, const QString& at)
{
    // The first revocation time stays. The reuse interval is measured from it, so presenting a
    // spent token again and again does not stretch the interval.
    Statement update(m_connection, QStringLiteral("UPDATE auth_refresh_tokens SET revoked = 1, revoked_at = COALESCE(revoked_at, ?2) "
                                                  "WHERE token_digest = ?1"));
    update.bindAll({digest, at});
    update.execute();
}

void AuthAccounts::revokeTokenFamily(const QString& sessionId, const QString& at)
{
    // Tokens of the session that were revoked earlier keep their own time.
    Statement update(m_connection, QStringLiteral("UPDATE auth_refresh_tokens SET revoked = 1, revoked_at = COALESCE(revoked_at, ?2) "
                                                  "WHERE session_id = ?1"));
    update.bindAll({sessionId, at});
    update.execute();
    // The session goes too, so that the newest token, just revoked, cannot pass for
    // a tolerated reuse and start the family again.
    Statement remove(m_connection, QStringLiteral("DELETE FROM auth_sessions WHERE id = ?1"));
    remove.bind(1, sessionId);
    remove.execute();
}

std::optional<StoredRefreshToken> AuthAccounts::activeRefreshToken(const QString& sessionId)
{
    // Two tokens made within the same timestamp tie on created_at; rowid then picks the one
    // inserted later.
    Statement select(m_connection, QStringLiteral("SELECT %1 FROM auth_refresh_tokens WHERE session_id = ?1 AND revoked = 0 "
                                                  "ORDER BY created_at DESC, rowid DESC LIMIT 1").arg(QLatin1String(kTokenColumns)));
    select.bind(1, sessionId);
    if (!select.step())
        return std::nullopt;
    return readToken(select);
}

void AuthAccounts::insertCode(const StoredCode& code, const QString& codeDigest, const QString& linkDigest, qint64 expiresAtMs)
{
    // A new code replaces the address's earlier codes of the same kind.
    Statement retire(m_connection, QStringLiteral("UPDATE auth_codes SET used = 1 WHERE email = ?1 AND kind = ?2"));
    // Must come before the insert, or the new code would be retired along with the old ones. Codes
    // of another kind stay usable: a recovery mail does not end a pending sign-up code.
    retire.bindAll({code.email.toLower(), code.kind});
    retire.execute();
    Statement insert(m_connection, QStringLiteral("INSERT INTO auth_codes (email, kind, code_digest, link_digest, code_challenge, "
                                                  "code_challenge_method, expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    insert.bindAll({code.email.toLower(), code.kind, codeDigest, linkDigest,
                    code.codeChallenge.isEmpty() ? SqlValue() : SqlValue(code.codeChallenge),
                    code.codeChallengeMethod.isEmpty() ? SqlValue() : SqlValue(code.codeChallengeMethod), expiresAtMs});
    insert.execute();
}

// Looks for a live code by address and digest, newest first, and spends the first one whose kind
// is accepted. Codes of other kinds are passed over without being spent.
std::optional<StoredCode> AuthAccounts::takeCode(const QString& email, const QStringList& kinds, const QString& codeDigest,
                                                 qint64 nowMs)
{
    // Expiry is exclusive: a code whose expires_at equals nowMs is already dead.
    Statement select(m_connection, QStringLiteral("SELECT id, email, kind, code_challenge, code_challenge_method FROM auth_codes "
                                                  "WHERE email = ?1 AND code_digest = ?2 AND used = 0 AND expires_at > ?3 "
                                                  "ORDER BY id DESC"));
    select.bindAll({email.toLower(), codeDigest, nowMs});
    while (select.step()) {
        StoredCode code = readCode(select);
        if (!kinds.contains(code.kind))
            continue;
        // The row's values are copied into `code` before the update, and the select is not stepped
        // again after it.
        markCodeUsed(code.id);
        return code;
    }
    return std::nullopt;
}

// The digest alone finds the code here. The caller must compare the returned kind with the one it
// expects, and the used mark lasts only if the caller commits.
std::optional<StoredCode> AuthAccounts::takeLinkCode(const QString& linkDigest, qint64 nowMs)
{
    Statement select(m_connection, QStringLiteral("SELECT id, email, kind, code_challenge, code_challenge_method FROM auth_codes "
                                                  "WHERE link_digest = ?1 AND used = 0 AND expires_at > ?2"));
    select.bindAll({linkDigest, nowMs});
    if (!select.step())
        return std::nullopt;
    StoredCode code = readCode(select);
    markCodeUsed(code.id);
    return code;
}

void AuthAccounts::recordWrongCode(const QString& email, const QStringList& kinds, int maxFailures)
{
    for (const QString& kind : kinds) {
        // The right-hand sides see the old row. With maxFailures 5 and four failures so far, 4 + 1
        // >= 5 sets used to 1 in the same statement that stores the fifth failure. If the address
        // has no live code, nothing changes.
        Statement count(m_connection, QStringLiteral("UPDATE auth_codes SET failed_attempts = failed_attempts + 1, "
                                                     "used = CASE WHEN failed_attempts + 1 >= ?3 THEN 1 ELSE used END "
                                                     "WHERE email = ?1 AND kind = ?2 AND used = 0"));
        count.bindAll({email.toLower(), kind, maxFailures});
        count.execute();
    }
}

// Spent e-mail codes are flagged and keep their row, while takeFlowCode deletes its row.
void AuthAccounts::markCodeUsed(qint64 id)
{
    Statement use(m_connection, QStringLiteral("UPDATE auth_codes SET used = 1 WHERE id = ?1"));
    use.bind(1, id);
    use.execute();
}

// Earlier flow codes of the same user are left alone, so several can be open at once.
void AuthAccounts::insertFlowCode(const QString& digest, const StoredFlowCode& flow, qint64 expiresAtMs)
{
    Statement insert(m_connection, QStringLiteral("INSERT INTO auth_flow_codes (code_digest, user_id, kind, code_challenge, "
                                                  "code_challenge_method, expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    insert.bindAll({digest, flow.userId, flow.kind, flow.codeChallenge, flow.codeChallengeMethod, expiresAtMs});
    insert.execute();
}

std::optional<StoredFlowCode> AuthAccounts::takeFlowCode(const QString& digest, qint64 nowMs)
{
    Statement select(m_connection, QStringLiteral("SELECT user_id, kind, code_challenge, code_challenge_method "
                                                  "FROM auth_flow_codes WHERE code_digest = ?1 AND expires_at > ?2"));
    select.bindAll({digest, nowMs});
    if (!select.step())
        return std::nullopt;
    // The fields are read out before the row they come from is deleted below. Deleting it is what
    // stops the same code from being exchanged twice.
    StoredFlowCode flow{select.text(0), select.text(1), select.text(2), select.text(3)};
    Statement remove(m_connection, QStringLiteral("DELETE FROM auth_flow_codes WHERE code_digest = ?1"));
    remove.bind(1, digest);
    remove.execute();
    return flow;
}

} // namespace korvane

/*
 * Both procedures look up an invitation by the digest of the text the caller sent, check its
 * password if it has one, then insert a membership and raise the invitation's use count. Refusals
 * differ: joinByCode throws a RestError, while joinByToken returns a JSON object whose "status"
 * names the outcome. Wrong passwords of both go into the same limiter, under keys that keep the
 * two apart. The order of the checks decides which refusal a caller sees when several apply.
 */
#include "local_backend/project_join_procedures.h"

#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Inserts without looking for an existing membership, so both callers first make sure that
// projectRole is empty. The new row is also reported to call.changes.
QString addMember(const RpcCall& call, const QString& projectId, const QString& role)
{
    const QString id = newUuid();
    Statement insert(call.connection, u"INSERT INTO project_members (id, project_id, user_id, role, created_at) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    insert.bindAll({id, projectId, call.caller.userId, role, nowMs()});
    insert.execute();
    call.changes.rowChanged(u"project_members"_s, id);
    return id;
}

QString projectName(Connection& connection, const QString& projectId)
{
    Statement query(connection, u"SELECT name FROM projects WHERE id = ?1"_s);
    query.bind(1, projectId);
    return query.step() ? query.text(0) : QString();
}

} // namespace

RpcResult ProjectJoinProcedures::joinByCode(const RpcCall& call)
{
    // The digest is taken of the trimmed, upper-case text, so " ab12 " finds the code stored as
    // the digest of "AB12".
    const QString code = call.text("p_code").trimmed().toUpper();
    Statement query(call.connection, u"SELECT project_id, password_hash FROM project_invite_codes WHERE code_digest = ?1"_s);
    query.bind(1, call.hasher.digest(code));
    // An empty code is refused even if its digest had a row, and with the same error as an unknown
    // code.
    if (code.isEmpty() || !query.step())
        throw RestError::raised(u"invalid_invite"_s);
    const QString projectId = query.text(0);
    const QString passwordHash = query.text(1);
    if (!passwordHash.isEmpty()) {
        const QString password = call.text("p_password");
        if (password.isEmpty())
            throw RestError::raised(u"invite_password_required"_s);
        // The "/code/" part keeps this key apart from joinByToken's "user/link" keys in the shared
        // limiter.
        const QString attemptsKey = call.caller.userId + u"/code/"_s + projectId;
        // Asked before the password is verified, so even the right password is refused while the
        // caller is limited.
        if (m_failedPasswords.isLimited(attemptsKey, nowMs()))
            throw RestError::raised(u"rate_limited"_s);
        if (!SecretHasher::verifyPassword(password, passwordHash)) {
            m_failedPasswords.record(attemptsKey, nowMs());
            throw RestError::raised(u"invite_password_invalid"_s);
        }
    }
    // A caller who already has a role gets the project id back without a second membership row and
    // without using up the code's count.
    if (projectRole(call.connection, projectId, call.caller.userId).isEmpty()) {
        addMember(call, projectId, u"member"_s);
        Statement count(call.connection, u"UPDATE project_invite_codes SET use_count = use_count + 1, last_used_at = ?2 "
                                         "WHERE project_id = ?1"_s);
        count.bindAll({projectId, isoNow()});
        count.execute();
    }
    return QJsonValue(QJsonObject{{"project_id", projectId}});
}

RpcResult ProjectJoinProcedures::joinByToken(const RpcCall& call)
{
    const auto answer = [](const QString& status, const QString& projectId = {}, const QString& name = {},
                           const QString& role = {}) {
        // Empty text becomes JSON null, so every answer carries the same four keys.
        const auto orNull = [](const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
        return QJsonValue(QJsonObject{{"status", status}, {"project_id", orNull(projectId)}, {"project_name", orNull(name)},
                                      {"role", orNull(role)}});
    };
    if (!call.caller.isUser())
        return answer(u"not_authenticated"_s);
    Statement query(call.connection, u"SELECT id, project_id, role, password_hash, expires_at, max_uses, use_count, is_active "
                                     "FROM invite_links WHERE token_digest = ?1"_s);
    query.bind(1, call.hasher.digest(call.text("p_token").trimmed()));
    // Column 7 is is_active. An unknown token, a switched-off link and a link whose project is
    // gone give the same answer.
    if (!query.step() || query.integer(7) == 0 || !projectExists(call.connection, query.text(1)))
        return answer(u"invalid"_s);
    const QString linkId = query.text(0);
    const QString projectId = query.text(1);
    const QString role = query.text(2);
    const QString name = projectName(call.connection, projectId);
    const QString existing = projectRole(call.connection, projectId, call.caller.userId);
    // Comes before the expiry and use checks, so a member following an old link still learns the
    // project's name and their own role.
    if (!existing.isEmpty())
        return answer(u"already_member"_s, projectId, name, existing);
    if (LinkValues::isExpired(query.value(4)))
        return answer(u"expired"_s, projectId);
    // A null max_uses sets no limit. With max_uses 3, a use_count of 2 still lets the caller in
    // and 3 does not.
    if (!query.isNull(5) && query.integer(6) >= query.integer(5))
        return answer(u"exhausted"_s, projectId);
    const QString attemptsKey = call.caller.userId + u'/' + linkId;
    if (!query.isNull(3)) {
        if (m_failedPasswords.isLimited(attemptsKey, nowMs()))
            return answer(u"rate_limited"_s, projectId);
        const QString password = call.text("p_password");
        // A missing password is not recorded as a failed attempt; the client can ask for one and
        // call again.
        if (password.isEmpty())
            return answer(u"password_required"_s, projectId);
        if (!SecretHasher::verifyPassword(password, query.text(3))) {
            m_failedPasswords.record(attemptsKey, nowMs());
            return answer(u"password_invalid"_s, projectId);
        }
    }
    // The new member's role is the one stored on the link, whereas joinByCode gives "member".
    addMember(call, projectId, role);
    Statement count(call.connection, u"UPDATE invite_links SET use_count = use_count + 1, last_used_at = ?2 WHERE id = ?1"_s);
    count.bindAll({linkId, isoNow()});
    count.execute();
    return answer(u"ok"_s, projectId, name, role);
}

} // namespace korvane

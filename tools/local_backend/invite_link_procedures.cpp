/*
 * Answers the calls that manage a project's invite links, kept in invite_links, and its single
 * older code, kept in project_invite_codes. list merges both into one array of the same shape,
 * told apart by the "legacy" key. Rotating, revoking and updating go through the shared LinkTable,
 * while the older code has its own calls to remove or replace it. Links and codes are both stored
 * as a digest with a short suffix, so the plain text is known only in the answer that creates it.
 */
#include "local_backend/invite_link_procedures.h"

#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_table.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

#include <QJsonArray>

namespace korvane::InviteLinkProcedures {

using namespace Qt::Literals::StringLiterals;

namespace {

// The positions are a contract with readLink: max_uses is 6, the password test 8 and last_used_at
// 11. Change both together.
constexpr const char* kLinkColumns =
    "id, project_id, label, role, is_active, use_count, max_uses, expires_at, password_hash IS NOT NULL, token_suffix, "
    "created_at, last_used_at";

QJsonObject readLink(const Statement& row)
{
    return QJsonObject{{"id", row.text(0)},
                       {"project_id", row.text(1)},
                       {"label", LinkValues::textOrNull(row.value(2))},
                       {"role", row.text(3)},
                       {"is_active", row.integer(4) != 0},
                       {"use_count", row.integer(5)},
                       {"max_uses", row.isNull(6) ? QJsonValue() : QJsonValue(row.integer(6))},
                       {"expires_at", LinkValues::textOrNull(row.value(7))},
                       {"has_password", row.integer(8) != 0},
                       {"token_suffix", row.text(9)},
                       {"created_at", row.text(10)},
                       {"last_used_at", LinkValues::textOrNull(row.value(11))},
                       {"legacy", false}};
}

QString checkedRole(const QJsonValue& value)
{
    // Lower-cased before the test, so "Admin" is stored as "admin". A missing role becomes an
    // empty string and is refused, as is "owner": an invite cannot hand out ownership.
    const QString role = value.toString().toLower();
    if (role != u"member"_s && role != u"viewer"_s && role != u"admin"_s)
        throw RestError::raised(u"invalid_role"_s);
    return role;
}

SqlValue checkedMaxUses(const QJsonValue& value)
{
    // No value means no limit, stored as NULL.
    if (value.isNull() || value.isUndefined())
        return {};
    // Text that is not a number converts to 0, so "abc" is refused by the same test as 0 or -1.
    const qint64 maxUses = value.toVariant().toLongLong();
    if (maxUses < 1)
        throw RestError::raised(u"invalid_max_uses"_s);
    return maxUses;
}

const LinkTable& inviteLinks()
{
    static const LinkTable table(u"invite_links"_s, QString::fromLatin1(kLinkColumns), readLink, u"invite_link_not_found"_s);
    return table;
}

} // namespace

RpcResult list(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    QJsonArray links;
    Statement legacy(call.connection, u"SELECT code_suffix, password_hash IS NOT NULL, use_count, created_at, last_used_at "
                                      "FROM project_invite_codes WHERE project_id = ?1"_s);
    legacy.bind(1, projectId);
    if (legacy.step()) {
        // The older code has no link id, so one is made from the project id, with a prefix that no
        // UUID has. Its role, active state and missing limits are fixed here, not read from the
        // table.
        links.append(QJsonObject{{"id", QString(u"legacy:"_s + projectId)},
                                 {"project_id", projectId},
                                 {"label", QJsonValue()},
                                 {"role", "member"},
                                 {"is_active", true},
                                 {"use_count", legacy.integer(2)},
                                 {"max_uses", QJsonValue()},
                                 {"expires_at", QJsonValue()},
                                 {"has_password", legacy.integer(1) != 0},
                                 {"token_suffix", legacy.text(0)},
                                 {"created_at", legacy.text(3)},
                                 {"last_used_at", LinkValues::textOrNull(legacy.value(4))},
                                 {"legacy", true}});
    }
    // Appended after the older code, which therefore comes first in the list whenever there is
    // one.
    for (const QJsonValue& link : inviteLinks().ofProject(call.connection, projectId))
        links.append(link);
    return QJsonValue(links);
}

RpcResult create(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    const QString id = newUuid();
    const QString token = LinkTable::newToken();
    Statement insert(call.connection, u"INSERT INTO invite_links (id, project_id, token_digest, token_suffix, label, role, "
                                      "password_hash, expires_at, max_uses, created_at) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"_s);
    const QString label = call.text("p_label").trimmed();
    // The role, password, expiry and use limit are worked out while this list is built. An invalid
    // role or limit throws here, before execute(), and leaves no row behind.
    insert.bindAll({id, projectId, call.hasher.digest(token), LinkValues::suffixOf(token),
                    label.isEmpty() ? SqlValue() : SqlValue(label), checkedRole(call.args.value("p_role")),
                    LinkValues::passwordHash(call.args.value("p_password")), LinkValues::expiry(call.args.value("p_expires_at")),
                    checkedMaxUses(call.args.value("p_max_uses")), isoNow()});
    insert.execute();
    // The stored row holds no plain token, so this answer is the one place where create can hand
    // it over.
    return QJsonValue(LinkTable::withToken(inviteLinks().byId(call.connection, id), token));
}

RpcResult rotate(const RpcCall& call)
{
    return QJsonValue(inviteLinks().rotate(call));
}

RpcResult revoke(const RpcCall& call)
{
    inviteLinks().revoke(call);
    return std::nullopt;
}

RpcResult update(const RpcCall& call)
{
    inviteLinks().requireAdmin(call);
    LinkChanges changes;
    // Null leaves the label alone, while a blank text clears it to NULL.
    if (!call.isNull("p_label"))
        changes.set(u"label"_s, call.text("p_label").trimmed().isEmpty() ? SqlValue() : SqlValue(call.text("p_label").trimmed()));
    if (!call.isNull("p_role"))
        changes.set(u"role"_s, checkedRole(call.args.value("p_role")));
    // Null already means "unchanged" for p_max_uses, so removing the limit needs a flag of its
    // own. The flag wins: with it set, a p_max_uses of 5 is ignored.
    if (call.flag("p_clear_max_uses"))
        changes.set(u"max_uses"_s, SqlValue());
    else if (!call.isNull("p_max_uses"))
        changes.set(u"max_uses"_s, checkedMaxUses(call.args.value("p_max_uses")));
    if (!call.isNull("p_is_active"))
        changes.set(u"is_active"_s, call.flag("p_is_active"));
    changes.setPasswordAndExpiry(call);
    return QJsonValue(inviteLinks().update(call, changes));
}

RpcResult disableLegacy(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    // Deleting the row is what disables the code, as the table has no active flag in use here.
    // With no code present, nothing is deleted and the call still succeeds.
    Statement remove(call.connection, u"DELETE FROM project_invite_codes WHERE project_id = ?1"_s);
    remove.bind(1, projectId);
    remove.execute();
    return std::nullopt;
}

RpcResult regenerateLegacy(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    // Upper-casing and dropping "-" and "_" leaves a code that is easier to type. left(10) is an
    // upper bound, so the code is never longer than ten characters.
    const QString code = SecretHasher::randomToken(9).toUpper().remove(u'-').remove(u'_').left(10);
    // On a key conflict SQLite deletes the old row and inserts this one, so the old digest is
    // gone, and use_count and last_used_at fall back to their column defaults.
    Statement replace(call.connection, u"INSERT OR REPLACE INTO project_invite_codes (project_id, code_digest, code_suffix, "
                                       "password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    // The digest is taken of the final, shortened text, which must be exactly what is returned
    // below. A call without a password does not carry the old one over.
    replace.bindAll({projectId, call.hasher.digest(code), code.right(4), LinkValues::passwordHash(call.args.value("p_password")),
                     isoNow()});
    replace.execute();
    return QJsonValue(code);
}

} // namespace korvane::InviteLinkProcedures

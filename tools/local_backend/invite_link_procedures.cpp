#include "local_backend/invite_link_procedures.h"

#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

#include <QJsonArray>

namespace korvane::InviteLinkProcedures {

using namespace Qt::Literals::StringLiterals;

namespace {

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

QJsonObject linkById(Connection& connection, const QString& linkId)
{
    Statement query(connection, u"SELECT %1 FROM invite_links WHERE id = ?1"_s.arg(QLatin1String(kLinkColumns)));
    query.bind(1, linkId);
    if (!query.step())
        throw RestError::raised(u"invite_link_not_found"_s);
    return readLink(query);
}

// The link's project, after checking that the caller manages it.
QString adminProjectOfLink(const RpcCall& call)
{
    Statement query(call.connection, u"SELECT project_id FROM invite_links WHERE id = ?1"_s);
    query.bind(1, call.text("p_link_id"));
    if (!query.step())
        throw RestError::raised(u"not_project_admin"_s);
    const QString projectId = query.text(0);
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    return projectId;
}

QString checkedRole(const QJsonValue& value)
{
    const QString role = value.toString().toLower();
    if (role != u"member"_s && role != u"viewer"_s && role != u"admin"_s)
        throw RestError::raised(u"invalid_role"_s);
    return role;
}

SqlValue checkedMaxUses(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    const qint64 maxUses = value.toVariant().toLongLong();
    if (maxUses < 1)
        throw RestError::raised(u"invalid_max_uses"_s);
    return maxUses;
}

QJsonObject withToken(QJsonObject link, const QString& token)
{
    link.insert("token", token);
    return link;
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
    Statement query(call.connection, u"SELECT %1 FROM invite_links WHERE project_id = ?1 ORDER BY created_at, id"_s
                                         .arg(QLatin1String(kLinkColumns)));
    query.bind(1, projectId);
    while (query.step())
        links.append(readLink(query));
    return QJsonValue(links);
}

RpcResult create(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    const QString id = newUuid();
    const QString token = SecretHasher::randomToken(24);
    Statement insert(call.connection, u"INSERT INTO invite_links (id, project_id, token_digest, token_suffix, label, role, "
                                      "password_hash, expires_at, max_uses, created_at) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"_s);
    const QString label = call.text("p_label").trimmed();
    insert.bindAll({id, projectId, call.hasher.digest(token), LinkValues::suffixOf(token),
                    label.isEmpty() ? SqlValue() : SqlValue(label), checkedRole(call.args.value("p_role")),
                    LinkValues::passwordHash(call.args.value("p_password")), LinkValues::expiry(call.args.value("p_expires_at")),
                    checkedMaxUses(call.args.value("p_max_uses")), isoNow()});
    insert.execute();
    return QJsonValue(withToken(linkById(call.connection, id), token));
}

RpcResult rotate(const RpcCall& call)
{
    adminProjectOfLink(call);
    const QString token = SecretHasher::randomToken(24);
    Statement update(call.connection, u"UPDATE invite_links SET token_digest = ?2, token_suffix = ?3 WHERE id = ?1"_s);
    update.bindAll({call.text("p_link_id"), call.hasher.digest(token), LinkValues::suffixOf(token)});
    update.execute();
    return QJsonValue(withToken(linkById(call.connection, call.text("p_link_id")), token));
}

RpcResult revoke(const RpcCall& call)
{
    adminProjectOfLink(call);
    Statement remove(call.connection, u"DELETE FROM invite_links WHERE id = ?1"_s);
    remove.bind(1, call.text("p_link_id"));
    remove.execute();
    return std::nullopt;
}

RpcResult update(const RpcCall& call)
{
    adminProjectOfLink(call);
    const QString linkId = call.text("p_link_id");
    QStringList assignments;
    QList<SqlValue> values{linkId};
    const auto set = [&](const QString& column, const SqlValue& value) {
        values << value;
        assignments << u"%1 = ?%2"_s.arg(column).arg(values.size());
    };
    if (!call.isNull("p_label"))
        set(u"label"_s, call.text("p_label").trimmed().isEmpty() ? SqlValue() : SqlValue(call.text("p_label").trimmed()));
    if (!call.isNull("p_role"))
        set(u"role"_s, checkedRole(call.args.value("p_role")));
    if (call.flag("p_clear_expires"))
        set(u"expires_at"_s, SqlValue());
    else if (!call.isNull("p_expires_at"))
        set(u"expires_at"_s, LinkValues::expiry(call.args.value("p_expires_at")));
    if (call.flag("p_clear_max_uses"))
        set(u"max_uses"_s, SqlValue());
    else if (!call.isNull("p_max_uses"))
        set(u"max_uses"_s, checkedMaxUses(call.args.value("p_max_uses")));
    if (!call.isNull("p_is_active"))
        set(u"is_active"_s, call.flag("p_is_active"));
    if (call.flag("p_clear_password"))
        set(u"password_hash"_s, SqlValue());
    else if (!call.text("p_password").isEmpty())
        set(u"password_hash"_s, LinkValues::passwordHash(call.args.value("p_password")));
    if (!assignments.isEmpty()) {
        Statement update(call.connection, u"UPDATE invite_links SET %1 WHERE id = ?1"_s.arg(assignments.join(u", "_s)));
        update.bindAll(values);
        update.execute();
    }
    return QJsonValue(linkById(call.connection, linkId));
}

RpcResult disableLegacy(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    Statement remove(call.connection, u"DELETE FROM project_invite_codes WHERE project_id = ?1"_s);
    remove.bind(1, projectId);
    remove.execute();
    return std::nullopt;
}

RpcResult regenerateLegacy(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    const QString code = SecretHasher::randomToken(9).toUpper().remove(u'-').remove(u'_').left(10);
    Statement replace(call.connection, u"INSERT OR REPLACE INTO project_invite_codes (project_id, code_digest, code_suffix, "
                                       "password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5)"_s);
    replace.bindAll({projectId, call.hasher.digest(code), code.right(4), LinkValues::passwordHash(call.args.value("p_password")),
                     isoNow()});
    replace.execute();
    return QJsonValue(code);
}

} // namespace korvane::InviteLinkProcedures

#include "local_backend/guest_link_procedures.h"

#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane::GuestLinkProcedures {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char* kLinkColumns =
    "id, project_id, label, scope, is_active, password_hash IS NOT NULL, show_completed, show_task_notes, show_assignees, "
    "show_project_info, expires_at, last_access_at, created_at, section_ids, task_ids, token_suffix";

const QStringList kFlags{u"show_completed"_s, u"show_task_notes"_s, u"show_assignees"_s, u"show_project_info"_s};

QJsonObject readLink(const Statement& row)
{
    return QJsonObject{{"id", row.text(0)},
                       {"project_id", row.text(1)},
                       {"label", LinkValues::textOrNull(row.value(2))},
                       {"scope", row.text(3)},
                       {"is_active", row.integer(4) != 0},
                       {"has_password", row.integer(5) != 0},
                       {"show_completed", row.integer(6) != 0},
                       {"show_task_notes", row.integer(7) != 0},
                       {"show_assignees", row.integer(8) != 0},
                       {"show_project_info", row.integer(9) != 0},
                       {"expires_at", LinkValues::textOrNull(row.value(10))},
                       {"last_access_at", LinkValues::textOrNull(row.value(11))},
                       {"created_at", row.text(12)},
                       {"section_ids", QJsonDocument::fromJson(row.text(13).toUtf8()).array()},
                       {"task_ids", QJsonDocument::fromJson(row.text(14).toUtf8()).array()},
                       {"token_suffix", row.text(15)}};
}

QJsonObject linkById(Connection& connection, const QString& linkId)
{
    Statement query(connection, u"SELECT %1 FROM guest_links WHERE id = ?1"_s.arg(QLatin1String(kLinkColumns)));
    query.bind(1, linkId);
    if (!query.step())
        throw RestError::raised(u"guest_link_not_found"_s);
    return readLink(query);
}

void requireAdminOfLink(const RpcCall& call)
{
    Statement query(call.connection, u"SELECT project_id FROM guest_links WHERE id = ?1"_s);
    query.bind(1, call.text("p_link_id"));
    if (!query.step())
        throw RestError::raised(u"not_project_admin"_s);
    requireProjectAdmin(call.connection, query.text(0), call.caller.userId);
}

QString idListText(const QJsonValue& value)
{
    QJsonArray ids;
    for (const QJsonValue& id : value.toArray()) {
        if (id.isString())
            ids.append(id);
    }
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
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
    Statement query(call.connection, u"SELECT %1 FROM guest_links WHERE project_id = ?1 ORDER BY created_at, id"_s
                                         .arg(QLatin1String(kLinkColumns)));
    query.bind(1, projectId);
    QJsonArray links;
    while (query.step())
        links.append(readLink(query));
    return QJsonValue(links);
}

RpcResult create(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    const QString scope = call.isNull("p_scope") ? u"all_open_tasks"_s : call.text("p_scope");
    static const QStringList scopes{u"all_open_tasks"_s, u"selected_sections"_s, u"selected_tasks"_s, u"event_calendar"_s};
    if (!scopes.contains(scope))
        throw RestError::raised(u"invalid_scope"_s);
    const QString id = newUuid();
    const QString token = SecretHasher::randomToken(24);
    const QString label = call.text("p_label").trimmed();
    Statement insert(call.connection,
                     u"INSERT INTO guest_links (id, project_id, token_digest, token_suffix, label, scope, password_hash, expires_at, "
                     "show_completed, show_task_notes, show_assignees, show_project_info, section_ids, task_ids, created_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"_s);
    insert.bindAll({id, projectId, call.hasher.digest(token), LinkValues::suffixOf(token),
                    label.isEmpty() ? SqlValue() : SqlValue(label), scope,
                    LinkValues::passwordHash(call.args.value("p_password")), LinkValues::expiry(call.args.value("p_expires_at")),
                    call.flag("p_show_completed"), call.flag("p_show_task_notes"), call.flag("p_show_assignees"),
                    call.isNull("p_show_project_info") || call.flag("p_show_project_info"),
                    idListText(call.args.value("p_section_ids")), idListText(call.args.value("p_task_ids")), isoNow()});
    insert.execute();
    return QJsonValue(withToken(linkById(call.connection, id), token));
}

RpcResult rotate(const RpcCall& call)
{
    requireAdminOfLink(call);
    const QString token = SecretHasher::randomToken(24);
    Statement update(call.connection, u"UPDATE guest_links SET token_digest = ?2, token_suffix = ?3 WHERE id = ?1"_s);
    update.bindAll({call.text("p_link_id"), call.hasher.digest(token), LinkValues::suffixOf(token)});
    update.execute();
    return QJsonValue(withToken(linkById(call.connection, call.text("p_link_id")), token));
}

RpcResult revoke(const RpcCall& call)
{
    requireAdminOfLink(call);
    Statement remove(call.connection, u"DELETE FROM guest_links WHERE id = ?1"_s);
    remove.bind(1, call.text("p_link_id"));
    remove.execute();
    return std::nullopt;
}

RpcResult update(const RpcCall& call)
{
    requireAdminOfLink(call);
    const QString linkId = call.text("p_link_id");
    QStringList assignments;
    QList<SqlValue> values{linkId};
    const auto set = [&](const QString& column, const SqlValue& value) {
        values << value;
        assignments << u"%1 = ?%2"_s.arg(column).arg(values.size());
    };
    if (!call.isNull("p_is_active"))
        set(u"is_active"_s, call.flag("p_is_active"));
    if (call.flag("p_clear_password"))
        set(u"password_hash"_s, SqlValue());
    else if (!call.text("p_password").isEmpty())
        set(u"password_hash"_s, LinkValues::passwordHash(call.args.value("p_password")));
    if (call.flag("p_clear_expires"))
        set(u"expires_at"_s, SqlValue());
    else if (!call.isNull("p_expires_at"))
        set(u"expires_at"_s, LinkValues::expiry(call.args.value("p_expires_at")));
    for (const QString& flag : kFlags) {
        const QByteArray argument = "p_" + flag.toLatin1();
        if (!call.isNull(argument.constData()))
            set(flag, call.flag(argument.constData()));
    }
    if (!assignments.isEmpty()) {
        Statement update(call.connection, u"UPDATE guest_links SET %1 WHERE id = ?1"_s.arg(assignments.join(u", "_s)));
        update.bindAll(values);
        update.execute();
    }
    return QJsonValue(linkById(call.connection, linkId));
}

} // namespace korvane::GuestLinkProcedures

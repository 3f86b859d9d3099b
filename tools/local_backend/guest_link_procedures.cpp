/*
 * Answers the calls that list, create, rotate, revoke and change a project's guest links. list and
 * create check the caller's admin right themselves, update asks the shared LinkTable to do it, and
 * rotate and revoke hand it the whole call. LinkTable is given the column list and its reader as a
 * pair, so the two must change together. create stores only a token's digest and suffix, and puts
 * the plain token in its answer.
 */
#include "local_backend/guest_link_procedures.h"

#include "database/sqlite/statement.h"
#include "database/uuid.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_table.h"
#include "local_backend/link_values.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/secret_hasher.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane::GuestLinkProcedures {

using namespace Qt::Literals::StringLiterals;

namespace {

// readLink reads these by position, from id at 0 to token_suffix at 15, so a column added in the
// middle shifts all later indexes there. The password hash is reduced to whether one is set and
// never reaches the answer.
constexpr const char* kLinkColumns =
    "id, project_id, label, scope, is_active, password_hash IS NOT NULL, show_completed, show_task_notes, show_assignees, "
    "show_project_info, expires_at, last_access_at, created_at, section_ids, task_ids, token_suffix";

// Each name is a column of guest_links and, with "p_" in front, the argument that sets it. update
// relies on both.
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

QString idListText(const QJsonValue& value)
{
    // Entries that are not strings are dropped, and a missing or non-array value gives "[]". For
    // example ["a", 5] is stored as ["a"].
    QJsonArray ids;
    for (const QJsonValue& id : value.toArray()) {
        if (id.isString())
            ids.append(id);
    }
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

// A guest link shows only its own project: every chosen section or task must be one
// of that project's, or a link could open someone else's rows.
void requireInProject(Connection& connection, const QString& table, const QJsonValue& ids, const QString& projectId)
{
    // A table name cannot be a bound parameter, so it is put into the SQL text; callers must pass
    // fixed names, never request input.
    Statement query(connection, u"SELECT 1 FROM %1 WHERE id = ?1 AND project_id = ?2"_s.arg(table));
    for (const QJsonValue& id : ids.toArray()) {
        // One prepared statement serves the whole list, and SQLite takes new bindings only after a
        // reset.
        query.reset();
        query.bindAll({id.toString(), projectId});
        if (!id.isString() || !query.step())
            throw RestError::raised(u"invalid_scope"_s);
    }
}

const LinkTable& guestLinks()
{
    // Built on the first call and kept, so later calls share one table description.
    static const LinkTable table(u"guest_links"_s, QString::fromLatin1(kLinkColumns), readLink, u"guest_link_not_found"_s);
    return table;
}

} // namespace

RpcResult list(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    return QJsonValue(guestLinks().ofProject(call.connection, projectId));
}

RpcResult create(const RpcCall& call)
{
    const QString projectId = call.text("p_project_id");
    requireProjectAdmin(call.connection, projectId, call.caller.userId);
    const QString scope = call.isNull("p_scope") ? u"all_open_tasks"_s : call.text("p_scope");
    static const QStringList scopes{u"all_open_tasks"_s, u"selected_sections"_s, u"selected_tasks"_s, u"event_calendar"_s};
    if (!scopes.contains(scope))
        throw RestError::raised(u"invalid_scope"_s);
    // Both lists are checked whatever the scope, because both are stored. A missing list has no
    // entries and passes.
    requireInProject(call.connection, u"sections"_s, call.args.value("p_section_ids"), projectId);
    requireInProject(call.connection, u"tasks"_s, call.args.value("p_task_ids"), projectId);
    const QString id = newUuid();
    const QString token = LinkTable::newToken();
    const QString label = call.text("p_label").trimmed();
    Statement insert(call.connection,
                     u"INSERT INTO guest_links (id, project_id, token_digest, token_suffix, label, scope, password_hash, expires_at, "
                     "show_completed, show_task_notes, show_assignees, show_project_info, section_ids, task_ids, created_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)"_s);
    // Values follow the placeholders ?1 to ?15 in order. A label that is blank after trimming
    // becomes NULL, and project info is shown unless the argument is given and false.
    insert.bindAll({id, projectId, call.hasher.digest(token), LinkValues::suffixOf(token),
                    label.isEmpty() ? SqlValue() : SqlValue(label), scope,
                    LinkValues::passwordHash(call.args.value("p_password")), LinkValues::expiry(call.args.value("p_expires_at")),
                    call.flag("p_show_completed"), call.flag("p_show_task_notes"), call.flag("p_show_assignees"),
                    call.isNull("p_show_project_info") || call.flag("p_show_project_info"),
                    idListText(call.args.value("p_section_ids")), idListText(call.args.value("p_task_ids")), isoNow()});
    insert.execute();
    // The row is read back so that the answer shows what was stored. The plain token has to be
    // added here, as it cannot be worked out from the digest later.
    return QJsonValue(LinkTable::withToken(guestLinks().byId(call.connection, id), token));
}

RpcResult rotate(const RpcCall& call)
{
    return QJsonValue(guestLinks().rotate(call));
}

RpcResult revoke(const RpcCall& call)
{
    guestLinks().revoke(call);
    return std::nullopt;
}

RpcResult update(const RpcCall& call)
{
    // The right is checked before the arguments are looked at, so a caller without it learns
    // nothing from their errors.
    guestLinks().requireAdmin(call);
    LinkChanges changes;
    if (!call.isNull("p_is_active"))
        changes.set(u"is_active"_s, call.flag("p_is_active"));
    changes.setPasswordAndExpiry(call);
    // A null argument leaves its column as it is, so turning a flag off takes an explicit false.
    // For show_completed the argument read is p_show_completed.
    for (const QString& flag : kFlags) {
        const QByteArray argument = "p_" + flag.toLatin1();
        if (!call.isNull(argument.constData()))
            changes.set(flag, call.flag(argument.constData()));
    }
    return QJsonValue(guestLinks().update(call, changes));
}

} // namespace korvane::GuestLinkProcedures

/*
 * Opens a guest link by its token and answers with a status, adding the project and its visible
 * tasks only when that status is "ok". open finds the link by the token's digest, then tests
 * active state, expiry and password in that order, and the first test that fails ends the call.
 * What the link allows is then copied into ShareRules, which visibleTasks and inScope apply to
 * each task row. Refusals are ordinary answers here, not thrown errors.
 */
#include "local_backend/guest_share_procedure.h"

#include "database/sqlite/statement.h"
#include "local_backend/backend_clock.h"
#include "local_backend/link_values.h"
#include "local_backend/secret_hasher.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

QJsonValue status(const QString& text)
{
    return QJsonValue(QJsonObject{{"status", text}});
}

QStringList idList(const QString& json)
{
    // Text that is not a JSON array gives an empty list, and a scope of selected sections or tasks
    // then matches no stored id.
    QStringList ids;
    for (const QJsonValue& id : QJsonDocument::fromJson(json.toUtf8()).array())
        ids << id.toString();
    return ids;
}

struct ShareRules
{
    // open fills these fields by position, so their order must match its initialiser.
    QString projectId;
    QString scope;
    QStringList sectionIds;
    QStringList taskIds;
    bool showCompleted = false;
    bool showTaskNotes = false;
    bool showAssignees = false;
    bool showProjectInfo = false;
};

// Whether the link lets the guest see this task.
bool inScope(const ShareRules& rules, const Statement& task)
{
    // The indexes follow the SELECT in visibleTasks: 0 is id, 2 section_id, 3 is_completed and 4
    // due_date. The completed test comes first, so even a task picked by id stays hidden once done
    // unless the link shows completed ones.
    const bool completed = task.integer(3) != 0;
    if (completed && !rules.showCompleted)
        return false;
    if (rules.scope == u"selected_sections"_s)
        return rules.sectionIds.contains(task.text(2));
    if (rules.scope == u"selected_tasks"_s)
        return rules.taskIds.contains(task.text(0));
    // A calendar can only place tasks that have a due date.
    if (rules.scope == u"event_calendar"_s)
        return !task.isNull(4);
    // Any other scope, all_open_tasks among them, shows every task that passed the completed test.
    return true;
}

QJsonArray visibleTasks(Connection& connection, const ShareRules& rules)
{
    Statement tasks(connection, u"SELECT id, title, section_id, is_completed, due_date, note, assignee_user_id FROM tasks "
                                 "WHERE project_id = ?1 AND deleted_at IS NULL ORDER BY sort_order, created_at"_s);
    tasks.bind(1, rules.projectId);
    QJsonArray rows;
    while (tasks.step()) {
        if (!inScope(rules, tasks))
            continue;
        QJsonObject row{{"id", tasks.text(0)},
                        {"title", tasks.text(1)},
                        {"section_id", LinkValues::textOrNull(tasks.value(2))},
                        {"is_completed", tasks.integer(3) != 0},
                        {"due_date", LinkValues::textOrNull(tasks.value(4))}};
        // Without the flag the key is left out altogether; a null note therefore means the task
        // has none.
        if (rules.showTaskNotes)
            row.insert("note", LinkValues::textOrNull(tasks.value(5)));
        if (rules.showAssignees)
            row.insert("assignee_user_id", LinkValues::textOrNull(tasks.value(6)));
        rows.append(row);
    }
    return rows;
}

} // namespace

RpcResult GuestShareProcedure::open(const RpcCall& call)
{
    Statement link(call.connection,
                   u"SELECT g.id, g.project_id, g.scope, g.is_active, g.password_hash, g.expires_at, g.section_ids, g.task_ids, "
                   "g.show_completed, g.show_task_notes, g.show_assignees, g.show_project_info, p.name "
                   "FROM guest_links g JOIN projects p ON p.id = g.project_id WHERE g.token_digest = ?1"_s);
    link.bind(1, call.hasher.digest(call.text("p_token").trimmed()));
    // An unknown token and a paused link get the same answer, so a guest cannot tell them apart.
    if (!link.step() || link.integer(3) == 0)
        return status(u"invalid"_s);
    if (LinkValues::isExpired(link.value(5)))
        return status(u"expired"_s);
    const QString linkId = link.text(0);
    if (!link.isNull(4)) {
        // Per link and address: a guesser elsewhere never locks the right password out.
        const QString attemptsKey = linkId + u'/' + call.sourceAddress;
        // Tested before the password is looked at, so while the limit holds even the right
        // password gets "rate_limited".
        if (m_failedPasswords.isLimited(attemptsKey, nowMs()))
            return status(u"rate_limited"_s);
        const QString password = call.text("p_password");
        // Not recorded as a failure: opening the page without a password costs no attempt.
        if (password.isEmpty())
            return status(u"password_required"_s);
        if (!SecretHasher::verifyPassword(password, link.text(4))) {
            m_failedPasswords.record(attemptsKey, nowMs());
            return status(u"password_invalid"_s);
        }
    }
    ShareRules rules{link.text(1), link.text(2), idList(link.text(6)), idList(link.text(7)), link.integer(8) != 0,
                     link.integer(9) != 0, link.integer(10) != 0, link.integer(11) != 0};
    QJsonObject project{{"name", link.text(12)}};
    if (rules.showProjectInfo) {
        Statement info(call.connection,
                       u"SELECT body FROM project_pinned_info WHERE project_id = ?1 AND deleted_at IS NULL LIMIT 1"_s);
        info.bind(1, rules.projectId);
        // The info key is null when the project has no pinned info, and absent when the link hides
        // it.
        project.insert("info", info.step() ? QJsonValue(info.text(0)) : QJsonValue());
    }
    // Reached only after every check, so refused visits leave last_access_at alone.
    Statement seen(call.connection, u"UPDATE guest_links SET last_access_at = ?2 WHERE id = ?1"_s);
    seen.bindAll({linkId, isoNow()});
    seen.execute();
    return QJsonValue(QJsonObject{{"status", "ok"}, {"project", project}, {"tasks", visibleTasks(call.connection, rules)}});
}

} // namespace korvane

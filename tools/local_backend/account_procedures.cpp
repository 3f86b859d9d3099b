/*
 * Deletes an account in passes whose order matters: first the ids of all doomed rows are
 * collected, then link and code rows of the owned projects go, then the collected rows, each
 * reported as a change. The sign-in records go last through AuthService, and the user is marked
 * for a rescan.
 */
#include "local_backend/account_procedures.h"

#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "local_backend/auth_service.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Which rows of a table go with the account (?1 = the user).
QString ownedRowsCondition(const SyncTable& table)
{
    const QString ownedProjects = u"(SELECT id FROM projects WHERE user_id = ?1)"_s;
    if (table.name == u"projects"_s)
        return u"user_id = ?1"_s;
    if (table.name == u"profiles"_s || table.name == u"notification_prefs"_s)
        return u"id = ?1"_s;
    // A label row is reached through its task, whether the user wrote the task or it lies in a
    // project they own.
    if (table.name == u"task_labels"_s)
        return u"task_id IN (SELECT id FROM tasks WHERE user_id = ?1 OR project_id IN %1)"_s.arg(ownedProjects);
    QStringList parts;
    if (TableCatalog::hasColumn(table, u"user_id"_s))
        parts << u"user_id = ?1"_s;
    if (TableCatalog::hasColumn(table, u"project_id"_s))
        parts << u"project_id IN %1"_s.arg(ownedProjects);
    // A table with both columns gives `user_id = ?1 OR project_id IN (...)`, so rows by other
    // people in an owned project go as well. With neither column the condition is `0`, which
    // matches nothing.
    return parts.isEmpty() ? u"0"_s : parts.join(u" OR "_s);
}

} // namespace

RpcResult deleteAccount(const RpcCall& call, AuthService& auth)
{
    const QString userId = call.caller.userId;
    // Collect first: the conditions read projects and tasks, which are deleted too.
    QList<RowKey> doomed;
    for (const SyncTable& table : TableCatalog::tables()) {
        Statement select(call.connection, u"SELECT id FROM %1 WHERE %2"_s.arg(quoteIdentifier(table.name), ownedRowsCondition(table)));
        select.bind(1, userId);
        while (select.step())
            doomed.append({table.name, select.text(0)});
    }
    // Has to run while the projects still exist, since the subquery finds them by owner.
    for (const char* sql : {"DELETE FROM invite_links WHERE project_id IN (SELECT id FROM projects WHERE user_id = ?1)",
                            "DELETE FROM guest_links WHERE project_id IN (SELECT id FROM projects WHERE user_id = ?1)",
                            "DELETE FROM project_invite_codes WHERE project_id IN (SELECT id FROM projects WHERE user_id = ?1)"}) {
        Statement remove(call.connection, QString::fromLatin1(sql));
        remove.bind(1, userId);
        remove.execute();
    }
    for (const RowKey& key : std::as_const(doomed)) {
        Statement remove(call.connection, u"DELETE FROM %1 WHERE id = ?1"_s.arg(quoteIdentifier(key.table)));
        remove.bind(1, key.id);
        remove.execute();
        // Reported even when the delete found no row, for instance because an earlier one already
        // took it.
        call.changes.rowChanged(key.table, key.id);
    }
    auth.deleteAccount(userId);
    call.changes.usersToRescan.insert(userId);
    return std::nullopt;
}

} // namespace korvane

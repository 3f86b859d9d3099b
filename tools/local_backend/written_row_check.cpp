/*
 * Decides whether a row the caller has written may stand, or a row may be deleted, and throws the
 * refusal if not; it undoes nothing itself. Writes go through one decision that settles some
 * tables outright, while comments and pinned notes pass a test of their own and then meet the
 * shared rules on owner, mention and project. Deletions take a separate path. The caller's roles
 * come from the object given at construction, whereas project owners, tasks and other people's
 * roles are looked up through the connection.
 */
#include "local_backend/written_row_check.h"

#include "database/sqlite/statement.h"
#include "local_backend/caller_projects.h"
#include "local_backend/profile_email.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// The order matters: the first of these columns a table has is its owner column, so with both
// user_id and created_by only user_id is judged.
const QStringList kOwnerColumns{u"user_id"_s, u"uploaded_by_user_id"_s, u"mentioned_by_user_id"_s, u"created_by"_s};
// What a mention points at; the mentioned person may mark it read but not move it.
const QStringList kMentionIdentity{u"comment_id"_s, u"task_id"_s, u"project_id"_s, u"mentioned_user_id"_s,
                                   u"mentioned_by_user_id"_s};

QString ownerColumn(const SyncTable& table)
{
    for (const QString& column : kOwnerColumns) {
        if (TableCatalog::hasColumn(table, column))
            return column;
    }
    return {};
}

// With no row before, nothing counts as unchanged, so on an insert each column tested this way is
// treated as newly written.
bool unchanged(const std::optional<StoredRow>& before, const StoredRow& after, const QString& column)
{
    return before && before->value(column) == after.value(column);
}

// Every column but these is as it was.
bool changesOnly(const SyncTable& table, const StoredRow& before, const StoredRow& after, const QStringList& columns)
{
    for (const QString& column : TableCatalog::columns(table)) {
        if (!columns.contains(column) && !unchanged(before, after, column))
            return false;
    }
    return true;
}

// An empty role counts as "member", and case is ignored, so "Admin" and "admin" rank alike.
QString roleOf(const StoredRow& membership)
{
    const QString role = membership.text(u"role"_s).toLower();
    return role.isEmpty() ? u"member"_s : role;
}

} // namespace

void WrittenRowCheck::require(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const
{
    if (!allowed(table, before, after))
        throw RestError::rowSecurity(table.name, true);
}

// Three tables have rules of their own here; a row of another table passes without a refusal.
void WrittenRowCheck::requireRemovable(const SyncTable& table, const StoredRow& row) const
{
    const QString projectId = row.text(u"project_id"_s);
    if (table.name == u"task_comments"_s) {
        if (row.text(u"user_id"_s) != m_caller.userId() && !m_caller.canManage(projectId))
            throw RestError::rowSecurity(table.name, true);
        return;
    }
    if (table.name == u"project_pinned_info"_s) {
        if (!m_caller.canManage(projectId))
            throw RestError::rowSecurity(table.name, true);
        return;
    }
    if (table.name != u"project_members"_s)
        return;
    const QString member = row.text(u"user_id"_s);
    // Tested before the leaving case below, so the project's owner cannot leave either.
    if (isProjectOwner(member, projectId))
        throw RestError::rowSecurity(table.name, true);
    if (member == m_caller.userId())
        return; // leaving
    if (!m_caller.canManage(projectId) || !mayTouchMember(projectId, member, currentRole(projectId, member, row)))
        throw RestError::rowSecurity(table.name, true);
}

bool WrittenRowCheck::allowed(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const
{
    const QString& me = m_caller.userId();
    if (table.name == u"profiles"_s)
        return after.text(u"id"_s) == me && ProfileEmail::accepts(m_connection, me, after.text(u"email"_s));
    if (table.name == u"notification_prefs"_s)
        return after.text(u"id"_s) == me;
    // An existing project is judged on its owner column alone, which not even the owner may
    // change; a new one must name the caller.
    if (table.name == u"projects"_s) {
        if (before)
            return unchanged(before, after, u"user_id"_s);
        return after.text(u"user_id"_s) == me;
    }
    if (table.name == u"project_members"_s)
        return membershipAllowed(before, after);
    // A label has no say of its own: the right to write it is the right to edit its task.
    if (table.name == u"task_labels"_s)
        return taskEditable(after.text(u"task_id"_s));
    // Only edits are tested here; a new comment goes straight to the owner and project rules
    // below.
    if (table.name == u"task_comments"_s && before && !commentChangeAllowed(table, *before, after))
        return false;
    if (table.name == u"project_pinned_info"_s && !pinnedNoteAllowed(before, after))
        return false;

    // Keeping the owner lets one person edit another's row: B may save A's task with A still as
    // its owner, but may not sign it over to C. On an insert the owner must be the caller.
    const QString owner = ownerColumn(table);
    if (!owner.isEmpty() && !unchanged(before, after, owner) && after.text(owner) != me)
        return false;
    if (TableCatalog::hasColumn(table, u"mentioned_user_id"_s)) {
        const QString mentioned = after.text(u"mentioned_user_id"_s);
        if (!mentioned.isEmpty() && mentioned != me && !sharesProject(mentioned, after.text(u"project_id"_s)))
            return false;
        // Returns before the project rule below, so a mentioned person whose role may not edit can
        // still mark the mention.
        if (isMentionReadMark(before, after))
            return true;
    }
    if (TableCatalog::hasColumn(table, u"project_id"_s) && !after.value(u"project_id"_s).isNull())
        return m_caller.canEdit(after.text(u"project_id"_s));
    // Reached for a row in no project. A table with neither a project nor an owner column is
    // refused, so a new kind of table needs a rule above.
    return !owner.isEmpty() && after.text(owner) == me;
}

bool WrittenRowCheck::membershipAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const
{
    // A row stays the membership of one member in one project: re-pointed, it
    // would hand its role to someone else.
    if (before && (!unchanged(before, after, u"project_id"_s) || !unchanged(before, after, u"user_id"_s)))
        return false;
    const QString projectId = after.text(u"project_id"_s);
    if (!m_caller.canManage(projectId))
        return false;
    const int ownRank = CallerProjects::rank(m_caller.role(projectId));
    // Read as written, without the "member" default that roleOf gives an empty role; a role of
    // negative rank is refused.
    const QString role = after.text(u"role"_s).toLower();
    // A manager grants no more than their own rights, and touches no one above them.
    if (CallerProjects::rank(role) < 0 || CallerProjects::rank(role) > ownRank)
        return false;
    const QString member = after.text(u"user_id"_s);
    // Judged on the role held before the write, so a manager cannot lower someone above them by
    // writing a low role.
    return mayTouchMember(projectId, member, currentRole(projectId, member, before));
}

QString WrittenRowCheck::currentRole(const QString& projectId, const QString& member, const std::optional<StoredRow>& row) const
{
    if (isProjectOwner(member, projectId))
        return u"owner"_s;
    return row ? roleOf(*row) : QString();
}

bool WrittenRowCheck::mayTouchMember(const QString& projectId, const QString& member, const QString& currentRole) const
{
    // The rank test alone would let a caller of equal rank change the creator's membership, so the
    // creator is kept apart here.
    if (member != m_caller.userId() && isProjectOwner(member, projectId))
        return false;
    return CallerProjects::rank(currentRole) <= CallerProjects::rank(m_caller.role(projectId));
}

bool WrittenRowCheck::commentChangeAllowed(const SyncTable& table, const StoredRow& before, const StoredRow& after) const
{
    if (!unchanged(before, after, u"user_id"_s))
        return false;
    if (before.text(u"user_id"_s) == m_caller.userId())
        return true;
    // Someone else's words: a manager may hide or restore them, never change them
    // (a write that leaves the row as it was changes nothing).
    if (changesOnly(table, before, after, {}))
        return true;
    // The right comes from the project the comment was in before the write. Setting deleted_at
    // passes; setting it together with a new body does not.
    return m_caller.canManage(before.text(u"project_id"_s))
        && changesOnly(table, before, after, {u"deleted_at"_s, u"updated_at"_s});
}

bool WrittenRowCheck::pinnedNoteAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const
{
    // Both the old and the new project must be managed by the caller, so a note can be moved
    // neither out of nor into someone else's project.
    if (before && !m_caller.canManage(before->text(u"project_id"_s)))
        return false;
    if (!m_caller.canManage(after.text(u"project_id"_s)))
        return false;
    // Whoever changes the words signs them.
    const QString writer = after.text(u"updated_by"_s);
    // For a new note both columns count as changed, so it is always a rewrite. An edit that leaves
    // both alone may keep another person's signature.
    const bool rewritten = !unchanged(before, after, u"body"_s) || !unchanged(before, after, u"deleted_at"_s);
    return !rewritten || writer.isEmpty() || writer == m_caller.userId();
}

bool WrittenRowCheck::isProjectOwner(const QString& userId, const QString& projectId) const
{
    Statement owner(m_connection, u"SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2"_s);
    owner.bindAll({projectId, userId});
    return owner.step();
}

// A missing task is not editable. A task in a project follows the caller's role there, and one in
// no project belongs to its user_id.
bool WrittenRowCheck::taskEditable(const QString& taskId) const
{
    Statement task(m_connection, u"SELECT project_id, user_id FROM tasks WHERE id = ?1"_s);
    task.bind(1, taskId);
    if (!task.step())
        return false;
    if (!task.isNull(0))
        return m_caller.canEdit(task.text(0));
    return task.text(1) == m_caller.userId();
}

bool WrittenRowCheck::isMentionReadMark(const std::optional<StoredRow>& before, const StoredRow& after) const
{
    // Reads the person from the row before the write, so nobody becomes the mentioned one through
    // the edit itself.
    if (!before || before->text(u"mentioned_user_id"_s) != m_caller.userId())
        return false;
    for (const QString& column : kMentionIdentity) {
        if (!unchanged(before, after, column))
            return false;
    }
    return true;
}

// Both the caller and the other person need a role in the project. An empty project id gives
// false, so a row in no project can mention only the caller.
bool WrittenRowCheck::sharesProject(const QString& userId, const QString& projectId) const
{
    return !projectId.isEmpty() && !m_caller.role(projectId).isEmpty()
        && !projectRole(m_connection, projectId, userId).isEmpty();
}

} // namespace korvane

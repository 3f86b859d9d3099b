#include "local_backend/written_row_check.h"

#include "database/sqlite/statement.h"
#include "local_backend/caller_projects.h"
#include "local_backend/project_roles.h"
#include "local_backend/rest_error.h"
#include "local_backend/table_catalog.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

namespace {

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

bool unchanged(const std::optional<StoredRow>& before, const StoredRow& after, const QString& column)
{
    return before && before->value(column) == after.value(column);
}

} // namespace

void WrittenRowCheck::require(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const
{
    if (!allowed(table, before, after))
        throw RestError::rowSecurity(table.name, true);
}

void WrittenRowCheck::requireRemovable(const SyncTable& table, const StoredRow& row) const
{
    if (table.name != u"project_members"_s)
        return;
    const QString projectId = row.text(u"project_id"_s);
    const QString member = row.text(u"user_id"_s);
    if (isProjectOwner(member, projectId))
        throw RestError::rowSecurity(table.name, true);
    if (member == m_caller.userId())
        return; // leaving
    if (!m_caller.canManage(projectId) || !mayTouchMembership(row))
        throw RestError::rowSecurity(table.name, true);
}

bool WrittenRowCheck::allowed(const SyncTable& table, const std::optional<StoredRow>& before, const StoredRow& after) const
{
    const QString& me = m_caller.userId();
    if (table.name == u"profiles"_s || table.name == u"notification_prefs"_s)
        return after.text(u"id"_s) == me;
    if (table.name == u"projects"_s) {
        if (before)
            return unchanged(before, after, u"user_id"_s);
        return after.text(u"user_id"_s) == me;
    }
    if (table.name == u"project_members"_s)
        return membershipAllowed(before, after);
    if (table.name == u"task_labels"_s)
        return taskEditable(after.text(u"task_id"_s));

    const QString owner = ownerColumn(table);
    if (!owner.isEmpty() && !unchanged(before, after, owner) && after.text(owner) != me)
        return false;
    if (TableCatalog::hasColumn(table, u"mentioned_user_id"_s)) {
        const QString mentioned = after.text(u"mentioned_user_id"_s);
        if (!mentioned.isEmpty() && mentioned != me && !sharesProject(mentioned, after.text(u"project_id"_s)))
            return false;
        if (isMentionReadMark(before, after))
            return true;
    }
    if (TableCatalog::hasColumn(table, u"project_id"_s) && !after.value(u"project_id"_s).isNull())
        return m_caller.canEdit(after.text(u"project_id"_s));
    return !owner.isEmpty() && after.text(owner) == me;
}

bool WrittenRowCheck::membershipAllowed(const std::optional<StoredRow>& before, const StoredRow& after) const
{
    const QString projectId = after.text(u"project_id"_s);
    if (!m_caller.canManage(projectId))
        return false;
    const int ownRank = CallerProjects::rank(m_caller.role(projectId));
    const QString role = after.text(u"role"_s).toLower();
    // A manager grants no more than their own rights, and touches no one above them.
    if (CallerProjects::rank(role) < 0 || CallerProjects::rank(role) > ownRank)
        return false;
    if (before && !mayTouchMembership(*before))
        return false;
    return true;
}

bool WrittenRowCheck::mayTouchMembership(const StoredRow& membership) const
{
    const QString projectId = membership.text(u"project_id"_s);
    const QString member = membership.text(u"user_id"_s);
    if (member != m_caller.userId() && isProjectOwner(member, projectId))
        return false;
    const int ownRank = CallerProjects::rank(m_caller.role(projectId));
    return CallerProjects::rank(membership.text(u"role"_s).toLower()) <= ownRank;
}

bool WrittenRowCheck::isProjectOwner(const QString& userId, const QString& projectId) const
{
    Statement owner(m_connection, u"SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2"_s);
    owner.bindAll({projectId, userId});
    return owner.step();
}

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
    if (!before || before->text(u"mentioned_user_id"_s) != m_caller.userId())
        return false;
    for (const QString& column : kMentionIdentity) {
        if (!unchanged(before, after, column))
            return false;
    }
    return true;
}

bool WrittenRowCheck::sharesProject(const QString& userId, const QString& projectId) const
{
    return !projectId.isEmpty() && !m_caller.role(projectId).isEmpty()
        && !projectRole(m_connection, projectId, userId).isEmpty();
}

} // namespace korvane

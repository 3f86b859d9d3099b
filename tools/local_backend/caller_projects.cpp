/*
 * Loads a user's memberships and owned projects into one role map at construction, then answers
 * rights questions by comparing ranks. The map is a snapshot: later changes to the tables do not
 * reach it.
 */
#include "local_backend/caller_projects.h"

#include "database/sqlite/statement.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

CallerProjects::CallerProjects(Connection& connection, const QString& userId)
    : m_userId(userId)
{
    Statement members(connection, u"SELECT project_id, role FROM project_members WHERE user_id = ?1 ORDER BY created_at"_s);
    members.bind(1, userId);
    while (members.step()) {
        const QString role = members.text(1).isEmpty() ? u"member"_s : members.text(1).toLower();
        // Rows come oldest first, so the earliest membership counts when a project has several.
        if (!m_roles.contains(members.text(0)))
            m_roles.insert(members.text(0), role);
    }
    // Read after the memberships because insert replaces: an owner who also has a viewer row ends
    // up as owner.
    Statement owned(connection, u"SELECT id FROM projects WHERE user_id = ?1"_s);
    owned.bind(1, userId);
    while (owned.step())
        m_roles.insert(owned.text(0), u"owner"_s);
}

int CallerProjects::rank(const QString& role)
{
    if (role == u"owner"_s)
        return 3;
    if (role == u"admin"_s)
        return 2;
    if (role == u"member"_s)
        return 1;
    if (role == u"viewer"_s)
        return 0;
    // No role or an unknown one ranks below viewer, so canEdit and canManage both refuse it.
    return -1;
}

bool CallerProjects::canEdit(const QString& projectId) const
{
    return rank(role(projectId)) >= rank(u"member"_s);
}

bool CallerProjects::canManage(const QString& projectId) const
{
    return rank(role(projectId)) >= rank(u"admin"_s);
}

} // namespace korvane

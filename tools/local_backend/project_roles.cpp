/*
 * Answers who may do what in a project from two tables, the owner in projects and the members in
 * project_members; requireProjectAdmin builds on projectRole and throws when the role is too low.
 */
#include "local_backend/project_roles.h"

#include "database/sqlite/statement.h"
#include "local_backend/rest_error.h"

namespace korvane {

using namespace Qt::Literals::StringLiterals;

QString projectRole(Connection& connection, const QString& projectId, const QString& userId)
{
    // Asked first, so an owner who also has a membership row still counts as "owner".
    Statement owner(connection, u"SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2"_s);
    owner.bindAll({projectId, userId});
    if (owner.step())
        return u"owner"_s;
    // With several rows for one user, the oldest decides.
    Statement member(connection, u"SELECT role FROM project_members WHERE project_id = ?1 AND user_id = ?2 ORDER BY created_at LIMIT 1"_s);
    member.bindAll({projectId, userId});
    // A blank role counts as "member"; others are lower-cased so that callers can compare them
    // exactly.
    if (member.step())
        return member.text(0).isEmpty() ? u"member"_s : member.text(0).toLower();
    return {};
}

void requireProjectAdmin(Connection& connection, const QString& projectId, const QString& userId)
{
    const QString role = projectRole(connection, projectId, userId);
    if (role != u"owner"_s && role != u"admin"_s)
        throw RestError::raised(u"not_project_admin"_s);
}

bool projectExists(Connection& connection, const QString& projectId)
{
    Statement query(connection, u"SELECT 1 FROM projects WHERE id = ?1"_s);
    query.bind(1, projectId);
    return query.step();
}

} // namespace korvane

#pragma once

#include "database/daos/member_profile_fields.h"
#include "database/daos/project_member_row.h"
#include "database/live_query.h"
#include "database/tables/member_profiles_table.h"

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Project memberships with their roles, and the local cache of other users'
// profile fields that the member lists fall back on.
class MembersDao
{
public:
    explicit MembersDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // Adds the user to the project with the role, or changes the role of the
    // existing membership (its id and creation time stay).
    void addMember(const QString& projectId, const QString& userId, const QString& role);
    qint64 updateMemberRole(const QString& memberId, const QString& role);
    qint64 removeMember(const QString& memberId);
    // The user's membership of the project (the oldest when several), or none.
    std::optional<ProjectMemberEntry> findMember(const QString& projectId, const QString& userId);
    std::optional<ProjectMemberEntry> memberById(const QString& memberId);

    // Creates the cached row with the given fields (others NULL), or writes only the
    // given fields; updated_at is stamped either way.
    void upsertMemberProfile(const QString& userId, const MemberProfileFields& fields);
    std::shared_ptr<LiveQuery<std::optional<MemberProfileEntry>>> watchMemberProfile(const QString& userId);

    // The project's members, oldest first, with their merged profiles.
    std::shared_ptr<LiveQuery<QList<ProjectMemberRow>>> watchProjectMembers(const QString& projectId);
    QList<ProjectMemberRow> projectMembers(const QString& projectId);
    std::optional<MemberProfileEntry> findMemberProfile(const QString& userId);
    // Every membership by project, then oldest first.
    std::shared_ptr<LiveQuery<QList<ProjectMemberRow>>> watchAllProjectMembers();

private:
    QList<ProjectMemberRow> membersWithProfiles(const QString& where, const QString& order,
                                                const QList<SqlValue>& arguments);

    KorvaneDatabase& m_db;
};

} // namespace korvane

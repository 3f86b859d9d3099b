#pragma once

#include "features/members/domain/project_member.h"
#include "shared/backend/rest_filter.h"

#include <QJsonObject>

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace korvane {

class KorvaneDatabase;
struct ProjectMemberEntry;
class RemoteCalls;

// The one place that adds, removes and re-roles project members, resolves a typed
// person to a user id, caches other users' profiles and joins by a legacy code.
// Membership writes go to the local database; sync carries them to the backend,
// which enforces the same rules. An answer from the backend that comes after the
// account's database closed (sign-out, a switch of account) writes nothing: the
// controller goes with that database, so the check covers both.
class MembersController
{
public:
    using CurrentUser = std::function<std::optional<QString>()>;

    MembersController(KorvaneDatabase& database, RemoteCalls& remote, CurrentUser currentUser);

    // Adds the person typed (e-mail, display name or user id) as a member. An owner
    // or admin keeps their role. Needs the caller to manage the project.
    QCoro::Task<> addMember(QString projectId, QString typed);
    // Both complete with the number of rows changed. Need the manager role.
    QCoro::Task<qint64> removeMember(QString memberId);
    QCoro::Task<qint64> changeRole(QString memberId, MemberRole role);
    // Caches the profiles of these users; never fails.
    QCoro::Task<> ensureProfiles(QStringList userIds);
    // Joins through a legacy invite code; completes with the project id.
    QCoro::Task<QString> joinByCode(QString code, std::optional<QString> password);

    // The user id of an exact (case-insensitive) e-mail or display name, or of a
    // user id whose profile exists; the person whose id or e-mail it is wins over
    // anyone whose display name reads the same. Throws UserFacingError when none
    // matches; empty once the account has closed.
    QCoro::Task<QString> resolveUserId(QString typed);

private:
    // The one profile the backend finds for any of the alternatives; empty when none.
    QCoro::Task<QJsonObject> lookUpProfile(QList<RestFilter> alternatives);
    std::optional<MemberRole> roleOf(const QString& projectId, const std::optional<QString>& userId);
    // The role of the membership being changed or removed.
    std::optional<MemberRole> targetRoleOf(const ProjectMemberEntry& row);
    void cacheProfile(const QString& userId, const QJsonObject& row);
    void requireChangeAllowed(const QString& projectId, std::optional<MemberRole> target,
                              std::optional<MemberRole> newRole);

    KorvaneDatabase& m_db;
    RemoteCalls& m_remote;
    CurrentUser m_currentUser;
};

} // namespace korvane

/*
 * Changes and finds project memberships, keeps a local table of other users' profile fields, and
 * joins both with the synced profiles into member lists. The two lists go through
 * membersWithProfiles(), which reads each membership with its optional profile rows and lets
 * mergeProfile() settle the fields. The watch methods wrap these same reads in live queries.
 * addMember() and upsertMemberProfile() look for an existing row before writing and do both steps
 * in one transaction.
 */
#include "database/daos/members_dao.h"

#include "database/daos/single_row.h"
#include "database/korvane_database.h"
#include "database/schema/row_read_error.h"
#include "database/uuid.h"

namespace korvane {

namespace {

// The tables joined in membersWithProfiles(). Both member list watches name all of them, since a
// changed name or avatar alters a list even when no membership does. A table added to the join
// belongs here too.
const QSet<QString> kMemberViewTables{QStringLiteral("project_members"), QStringLiteral("profiles"),
                                      QStringLiteral("member_profiles")};

// The synced profile wins field by field (an empty text counts as a value); the
// local cache fills what it leaves NULL. View preferences exist only in the former.
std::optional<ProfileEntry> mergeProfile(const std::optional<MemberProfileEntry>& cached,
                                         const std::optional<ProfileEntry>& synced, const QString& userId)
{
    if (!cached && !synced)
        return std::nullopt;
    const auto pick = [](const std::optional<QString>& preferred, const std::optional<QString>& fallback) {
        return preferred ? preferred : fallback;
    };
    ProfileEntry merged;
    // Taken from the caller, since either source may be absent.
    merged.id = userId;
    // For example, a synced email of "" beats a cached "a@b", giving "", while a synced NULL lets
    // "a@b" through.
    merged.email = pick(synced ? synced->email : std::nullopt, cached ? cached->email : std::nullopt);
    merged.displayName = pick(synced ? synced->displayName : std::nullopt, cached ? cached->displayName : std::nullopt);
    merged.avatarUrl = pick(synced ? synced->avatarUrl : std::nullopt, cached ? cached->avatarUrl : std::nullopt);
    merged.viewPrefs = synced ? synced->viewPrefs : std::nullopt;
    return merged;
}

} // namespace

void MembersDao::addMember(const QString& projectId, const QString& userId, const QString& role)
{
    // One transaction: the synced table cannot enforce the (project, user) key, so a
    // look-up and insert split apart would let two adds make two memberships. A
    // file may hold several already (synced before the backend kept one): the
    // membership that counts is changed.
    m_db.transaction([&] {
        const std::optional<ProjectMemberEntry> existing = findMember(projectId, userId);
        if (existing) {
            updateMemberRole(existing->id, role);
            return;
        }
        ProjectMembersCompanion row = ProjectMembersCompanion::insert(newUuid(), projectId, userId);
        row.role = role;
        row.createdAt = QDateTime::currentDateTime();
        m_db.insert(m_db.projectMembers(), row, InsertMode::InsertOrIgnore);
    });
}

qint64 MembersDao::updateMemberRole(const QString& memberId, const QString& role)
{
    // Only the role is set, so the update leaves the other columns of the membership as they are.
    ProjectMembersCompanion changes;
    changes.role = role;
    return m_db.update(m_db.projectMembers(), changes, QStringLiteral("id = ?"), {memberId});
}

qint64 MembersDao::removeMember(const QString& memberId)
{
    return m_db.deleteWhere(m_db.projectMembers(), QStringLiteral("id = ?"), {memberId});
}

std::optional<ProjectMemberEntry> MembersDao::findMember(const QString& projectId, const QString& userId)
{
    // The id breaks ties between equal creation times, so repeated calls settle on the same
    // membership. addMember() relies on this to change the role of the one that lookups return.
    const QList<ProjectMemberEntry> rows = m_db.select(
        m_db.projectMembers(), QStringLiteral("WHERE project_id = ? AND user_id = ? ORDER BY created_at, id LIMIT 1"),
        {projectId, userId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<ProjectMemberEntry> MembersDao::memberById(const QString& memberId)
{
    const QList<ProjectMemberEntry> rows =
        m_db.select(m_db.projectMembers(), QStringLiteral("WHERE id = ? LIMIT 1"), {memberId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void MembersDao::upsertMemberProfile(const QString& userId, const MemberProfileFields& fields)
{
    const QDateTime now = QDateTime::currentDateTime();
    m_db.transaction([&] {
        if (!findMemberProfile(userId)) {
            MemberProfilesCompanion row = MemberProfilesCompanion::insert(userId);
            // The optionals are assigned whole here, so a field that was not given is stored as
            // NULL in the new row.
            row.email = fields.email;
            row.displayName = fields.displayName;
            row.avatarUrl = fields.avatarUrl;
            row.updatedAt = now;
            m_db.insert(m_db.memberProfiles(), row);
            return;
        }
        // Here a field that was not given must stay unset rather than become NULL, or it would
        // wipe the cached text. With only an email given, the update writes email and updated_at
        // and keeps the display name and avatar.
        MemberProfilesCompanion changes;
        if (fields.email)
            changes.email = *fields.email;
        if (fields.displayName)
            changes.displayName = *fields.displayName;
        if (fields.avatarUrl)
            changes.avatarUrl = *fields.avatarUrl;
        changes.updatedAt = now;
        m_db.update(m_db.memberProfiles(), changes, QStringLiteral("id = ?"), {userId});
    });
}

std::shared_ptr<LiveQuery<std::optional<MemberProfileEntry>>> MembersDao::watchMemberProfile(const QString& userId)
{
    // The callback copies the user id but holds only a plain pointer to this object, which must
    // therefore outlive the live query's runs. The other watch methods capture it the same way.
    return m_db.watch<std::optional<MemberProfileEntry>>({QStringLiteral("member_profiles")},
                                                         [this, userId] { return findMemberProfile(userId); });
}

std::optional<MemberProfileEntry> MembersDao::findMemberProfile(const QString& userId)
{
    // A limit of 1 would hide a second row with the same id from singleRow().
    return singleRow(m_db.select(m_db.memberProfiles(), QStringLiteral("WHERE id = ? LIMIT 2"), {userId}),
                     QStringLiteral("member profile id"));
}

std::shared_ptr<LiveQuery<QList<ProjectMemberRow>>> MembersDao::watchProjectMembers(const QString& projectId)
{
    return m_db.watchNow<QList<ProjectMemberRow>>(kMemberViewTables, [this, projectId] { return projectMembers(projectId); });
}

QList<ProjectMemberRow> MembersDao::projectMembers(const QString& projectId)
{
    return membersWithProfiles(QStringLiteral("WHERE m.project_id = ?"), QStringLiteral("m.created_at, m.id"),
                               {projectId});
}

std::shared_ptr<LiveQuery<QList<ProjectMemberRow>>> MembersDao::watchAllProjectMembers()
{
    return m_db.watch<QList<ProjectMemberRow>>(kMemberViewTables, [this] {
        // With an empty condition the ORDER BY follows the joins directly, so memberships of every
        // project are read.
        return membersWithProfiles({}, QStringLiteral("m.project_id, m.created_at, m.id"), {});
    });
}

QList<ProjectMemberRow> MembersDao::membersWithProfiles(const QString& where, const QString& order,
                                                        const QList<SqlValue>& arguments)
{
    // These aliases have to match the letters written in the SQL below and in the conditions and
    // orderings that callers pass in.
    const auto members = m_db.projectMembers().createAlias(QStringLiteral("m"));
    const auto profiles = m_db.profiles().createAlias(QStringLiteral("p"));
    const auto cached = m_db.memberProfiles().createAlias(QStringLiteral("c"));
    // The condition and ordering are pasted in as SQL text, so values belong in the arguments,
    // bound to the placeholders.
    const QString sql = QStringLiteral(
        "SELECT %1, %2, %3 FROM project_members AS m "
        "LEFT OUTER JOIN profiles AS p ON p.id = m.user_id "
        "LEFT OUTER JOIN member_profiles AS c ON c.id = m.user_id "
        "%4 ORDER BY %5")
                            .arg(members.selectList(), profiles.selectList(), cached.selectList(), where, order);
    // The three select lists stand side by side in one result row, so each starts where the
    // previous one ends: with 6 membership and 5 profile columns, profiles start at 6 and cached
    // profiles at 11. The NULL checks below expect the id to be the first column of each profile
    // table.
    const int profileColumn = int(members.columns().size());
    const int cachedColumn = profileColumn + int(profiles.columns().size());
    QList<ProjectMemberRow> rows;
    m_db.customSelect(sql, arguments, [&](const Statement& statement) {
        // A RowReadError in any of the three parts skips this one membership, even when only a
        // joined profile is unreadable, and the remaining rows are still listed.
        try {
            const ProjectMemberEntry member = members.readRow(statement);
            // A NULL id means the outer join found no row.
            const std::optional<ProfileEntry> synced = statement.isNull(profileColumn)
                ? std::nullopt
                : std::optional(profiles.readRow(statement, profileColumn));
            const std::optional<MemberProfileEntry> local = statement.isNull(cachedColumn)
                ? std::nullopt
                : std::optional(cached.readRow(statement, cachedColumn));
            // A member with neither profile row is still listed, with no profile.
            rows.append(ProjectMemberRow{member, mergeProfile(local, synced, member.userId)});
        } catch (const RowReadError& error) {
            qWarning() << "skipping an unreadable membership row:" << error.what();
        }
    });
    return rows;
}

} // namespace korvane

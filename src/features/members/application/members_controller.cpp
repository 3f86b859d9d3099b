/*
 * Changes project members in the local database, and asks the backend for profiles and for joining
 * by code. Adding, removing and changing a role all pass through requireChangeAllowed, which
 * weighs the current user's role against the target's and throws the refusal; that check runs in
 * the same transaction as the write. addMember first turns the typed text into a user id through
 * resolveUserId, which caches the profile it accepts. Methods that use the database after a wait
 * take a QPointer to it beforehand and stop quietly if it is gone.
 */
#include "features/members/application/members_controller.h"

#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/remote_calls.h"
#include "features/invites/domain/invite_password_errors.h"
#include "features/members/domain/member_role_rules.h"
#include "shared/backend/backend_error.h"
#include "shared/util/user_facing_error.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>

namespace korvane {

namespace {

// The id must stay in this list: a row without one is neither accepted by the lookup nor cached.
// The e-mail and display name are needed for the exact match.
const QStringList kProfileColumns{QStringLiteral("id"), QStringLiteral("email"), QStringLiteral("display_name"),
                                  QStringLiteral("avatar_url")};

// A missing or null field gives nullopt, which keeps it apart from an empty text. A value that is
// not a string is converted, so the number 42 comes back as "42".
std::optional<QString> textField(const QJsonObject& row, const QString& key)
{
    const QJsonValue value = row.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString idOf(const QJsonObject& row)
{
    // An empty string means the row has no id, as with the empty object that lookUpProfile yields
    // when nothing was found.
    return textField(row, QStringLiteral("id")).value_or(QString());
}

bool fieldEquals(const QJsonObject& row, const QString& key, const QString& typed)
{
    const std::optional<QString> value = textField(row, key);
    // Case is ignored, so "ANNA" equals "anna"; an absent field equals nothing.
    return value && value->compare(typed, Qt::CaseInsensitive) == 0;
}

// The row is the person themselves: their own id or e-mail, not a name.
bool matchesIdentity(const QJsonObject& row, const QString& typed)
{
    return idOf(row).compare(typed, Qt::CaseInsensitive) == 0 || fieldEquals(row, QStringLiteral("email"), typed);
}

// The backend's pattern match is only a pre-filter: the row must equal the text.
bool matchesExactly(const QJsonObject& row, const QString& typed)
{
    return matchesIdentity(row, typed) || fieldEquals(row, QStringLiteral("display_name"), typed);
}

// The lookup's alternatives that name a person by id or e-mail, for the text.
QList<RestFilter> identityConditions(const QString& typed, const QString& literal)
{
    // Stays empty when the text neither looks like an id nor contains an @. It can then only be a
    // name, and resolveUserId skips its second lookup.
    QList<RestFilter> conditions;
    if (looksLikeUserId(typed))
        conditions.append(RestFilter::eq(QLatin1String("id"), typed));
    if (typed.contains(QLatin1Char('@')))
        conditions.append(RestFilter::ilike(QLatin1String("email"), literal));
    return conditions;
}

// Messages built outside the coroutines: GCC cannot put a string literal's array
// into a coroutine frame.
QString emptyTypedMessage()
{
    return QStringLiteral("Введите email, имя или ID участника");
}

QString notFoundMessage()
{
    return QStringLiteral("Участник не найден. Введите точный email или ID пользователя.");
}

QString joinFailedMessage()
{
    return QStringLiteral("Не удалось присоединиться к проекту");
}

} // namespace

MembersController::MembersController(KorvaneDatabase& database, RemoteCalls& remote, CurrentUser currentUser)
    : m_db(database)
    , m_remote(remote)
    , m_currentUser(std::move(currentUser))
{
}

std::optional<MemberRole> MembersController::roleOf(const QString& projectId, const std::optional<QString>& userId)
{
    if (!userId || userId->isEmpty())
        return std::nullopt;
    // The role comes from two local facts, the member row and the project's creator. Either may be
    // absent here, and projectRoleOf decides from what there is.
    const std::optional<ProjectMemberEntry> row = m_db.membersDao().findMember(projectId, *userId);
    const std::optional<ProjectEntry> project = m_db.projectDao().findById(projectId);
    return projectRoleOf(userId, project ? project->userId : std::nullopt,
                         row ? std::optional(memberRoleFromText(row->role)) : std::nullopt);
}

std::optional<MemberRole> MembersController::targetRoleOf(const ProjectMemberEntry& row)
{
    // The creator is the owner whatever their row says: nobody removes or demotes them.
    const std::optional<ProjectEntry> project = m_db.projectDao().findById(row.projectId);
    const MemberRole rowRole = memberRoleFromText(row.role);
    // An existing row always ends up with a role: when projectRoleOf gives none, the row's own
    // text decides.
    return projectRoleOf(row.userId, project ? project->userId : std::nullopt, rowRole).value_or(rowRole);
}

void MembersController::requireChangeAllowed(const QString& projectId, std::optional<MemberRole> target,
                                             std::optional<MemberRole> newRole)
{
    // An empty target means there is no member to act on yet, as when adding, and an empty newRole
    // means removal. An empty refusal text means the change is allowed.
    const QString refusal = memberChangeRefusal(roleOf(projectId, m_currentUser()), target, newRole);
    if (!refusal.isEmpty())
        throw UserFacingError(refusal);
}

QCoro::Task<> MembersController::addMember(QString projectId, QString typed)
{
    typed = typed.trimmed();
    if (typed.isEmpty())
        throw UserFacingError(emptyTypedMessage());
    // Refused before the lookup, so a user who may not add members causes no request.
    requireChangeAllowed(projectId, std::nullopt, MemberRole::Member);
    // The reference m_db cannot tell whether the database still exists after the wait, but this
    // pointer can.
    const QPointer<KorvaneDatabase> account(&m_db);
    const QString userId = co_await resolveUserId(typed);
    if (!account || userId.isEmpty())
        co_return;
    // Checked again inside the write: roles may have synced in while we looked up.
    m_db.transaction([&] {
        requireChangeAllowed(projectId, std::nullopt, MemberRole::Member);
        MembersDao& members = m_db.membersDao();
        const std::optional<ProjectMemberEntry> existing = members.findMember(projectId, userId);
        const std::optional<MemberRole> current =
            existing ? std::optional<MemberRole>(memberRoleFromText(existing->role)) : std::nullopt;
        const MemberRole role = roleAfterAdd(current);
        // An empty optional never equals a role, so a newcomer always reaches the write, while
        // someone whose role would not change is left untouched.
        if (current == role)
            return;
        members.addMember(projectId, userId, memberRoleName(role));
    });
}

QCoro::Task<qint64> MembersController::removeMember(QString memberId)
{
    qint64 removed = 0;
    // Reading the row, checking it and deleting it share one transaction, so the role that was
    // judged belongs to the row that goes. An unknown id leaves the count at 0, and a refusal is
    // thrown before the delete.
    m_db.transaction([&] {
        const std::optional<ProjectMemberEntry> row = m_db.membersDao().memberById(memberId);
        if (!row)
            return;
        requireChangeAllowed(row->projectId, targetRoleOf(*row), std::nullopt);
        removed = m_db.membersDao().removeMember(memberId);
    });
    co_return removed;
}

QCoro::Task<qint64> MembersController::changeRole(QString memberId, MemberRole role)
{
    qint64 changed = 0;
    m_db.transaction([&] {
        const std::optional<ProjectMemberEntry> row = m_db.membersDao().memberById(memberId);
        if (!row)
            return;
        // The new role takes part in the check here, unlike in a removal, so the answer can depend
        // on which role is being given.
        requireChangeAllowed(row->projectId, targetRoleOf(*row), role);
        changed = m_db.membersDao().updateMemberRole(memberId, memberRoleName(role));
    });
    co_return changed;
}

void MembersController::cacheProfile(const QString& userId, const QJsonObject& row)
{
    const std::optional<QString> email = textField(row, QLatin1String("email"));
    const std::optional<QString> name = textField(row, QLatin1String("display_name"));
    const std::optional<QString> avatar = textField(row, QLatin1String("avatar_url"));
    // The same three fields go to two places, the profile and the member profile, so both show the
    // same person. Fields absent from the row are passed on as nullopt, not as empty text.
    m_db.profileDao().upsertProfile(userId, ProfileFields{email, name, avatar});
    m_db.membersDao().upsertMemberProfile(userId, MemberProfileFields{email, name, avatar});
}

QCoro::Task<QString> MembersController::resolveUserId(QString typed)
{
    typed = typed.trimmed();
    if (typed.isEmpty())
        co_return QString();
    // The typed text only ever travels as a quoted, escaped value.
    const QString literal = escapeLikePattern(typed);
    // (Lists are filled by append: GCC mishandles brace lists in coroutine frames.)
    QList<RestFilter> conditions;
    if (looksLikeUserId(typed))
        conditions.append(RestFilter::eq(QLatin1String("id"), typed));
    conditions.append(RestFilter::ilike(QLatin1String("email"), literal));
    conditions.append(RestFilter::ilike(QLatin1String("display_name"), literal));
    const QPointer<KorvaneDatabase> account(&m_db);
    try {
        QJsonObject row = co_await lookUpProfile(conditions);
        if (!account)
            co_return QString();
        // The row may have come back through a loose match. Emptying it leads to the not-found
        // error at the end.
        if (!matchesExactly(row, typed))
            row = QJsonObject();
        // A display name that reads like someone's e-mail or id never stands for
        // that person: when only a name matched, the person themselves is asked for.
        const QList<RestFilter> identity = identityConditions(typed, literal);
        // Say the text is A's e-mail, and B uses that same text as a display name. The first
        // lookup may return B, who matches by name only, so a second one asks by e-mail. If it
        // finds A, A replaces B; if nobody has that e-mail, B stands.
        if (!row.isEmpty() && !matchesIdentity(row, typed) && !identity.isEmpty()) {
            const QJsonObject person = co_await lookUpProfile(identity);
            if (!account)
                co_return QString();
            if (matchesIdentity(person, typed))
                row = person;
        }
        const QString id = idOf(row);
        if (!id.isEmpty()) {
            cacheProfile(id, row);
            co_return id;
        }
    } catch (const std::exception&) {
        // Offline or refused: the same as "nobody found".
    }
    // A bare id is accepted only when its profile answered above.
    throw UserFacingError(notFoundMessage());
}

QCoro::Task<QJsonObject> MembersController::lookUpProfile(QList<RestFilter> alternatives)
{
    QList<RestFilter> filters;
    // The alternatives are joined into one filter of which any may match, and a single row is
    // asked for. No match gives an empty object, which the exact comparison rejects because the
    // typed text is never empty there.
    filters.append(RestFilter::anyOf(alternatives));
    const QJsonArray rows = co_await m_remote.select(QLatin1String("profiles"), kProfileColumns, filters, 1);
    co_return rows.isEmpty() ? QJsonObject() : rows.first().toObject();
}

QCoro::Task<> MembersController::ensureProfiles(QStringList userIds)
{
    QStringList ids;
    QSet<QString> seen;
    // Drops empty ids and repeats but keeps the order of first appearance: a, b, a becomes a, b.
    for (const QString& id : userIds) {
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty())
        co_return;
    const QPointer<KorvaneDatabase> account(&m_db);
    try {
        QList<RestFilter> filters;
        filters.append(RestFilter::in(QLatin1String("id"), ids));
        // No row limit is given, unlike in lookUpProfile, since there can be a row for each id.
        const QJsonArray rows = co_await m_remote.select(QLatin1String("profiles"), kProfileColumns, filters, std::nullopt);
        if (!account)
            co_return;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            const QString id = idOf(row);
            if (!id.isEmpty())
                cacheProfile(id, row);
        }
    } catch (const std::exception&) {
        // Profiles are a nicety: what was cached so far stays.
    }
}

QCoro::Task<QString> MembersController::joinByCode(QString code, std::optional<QString> password)
{
    QJsonObject parameters;
    parameters.insert(QLatin1String("p_code"), code.trimmed());
    // An empty password is left out altogether, so the backend sees the same request as when none
    // was given.
    if (password && !password->isEmpty())
        parameters.insert(QLatin1String("p_password"), *password);
    QJsonValue answer;
    try {
        answer = co_await m_remote.rpc(QLatin1String("join_project_by_code"), parameters);
    } catch (const BackendError& error) {
        // The marker may be in the message or in the code, so both are joined and lowercased
        // before the search. The two password cases become exception types of their own, which a
        // caller can tell apart; other errors are rethrown unchanged.
        const QString message = (error.message() + QLatin1Char(' ') + error.code()).toLower();
        if (error.kind() == BackendError::Kind::Api && message.contains(QLatin1String("invite_password_required")))
            throw InvitePasswordRequiredError();
        if (error.kind() == BackendError::Kind::Api && message.contains(QLatin1String("invite_password_invalid")))
            throw InvitePasswordInvalidError();
        throw;
    }
    if (!answer.isObject())
        throw BackendError::client(QLatin1String("unexpected answer to join_project_by_code"));
    // Only the id is taken from the answer and handed back; this method writes nothing to the
    // local database. A missing, null or empty id counts as a failed join.
    const QString projectId = textField(answer.toObject(), QLatin1String("project_id")).value_or(QString());
    if (projectId.isEmpty())
        throw UserFacingError(joinFailedMessage());
    co_return projectId;
}

} // namespace korvane

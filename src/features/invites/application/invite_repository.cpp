/*
 * Turns invite operations into remote procedure calls and their JSON answers into domain values.
 * The repository's methods build a parameter object and go through call() to
 * callCollaborationProcedure(), which sorts failures into forbidden, offline and the rest. Nothing
 * is cached, so each call asks the backend. Answers are read leniently, except that an issued link
 * without its token is an error.
 */
#include "features/invites/application/invite_repository.h"

#include "features/invites/application/invite_errors.h"
#include "features/invites/domain/link_json.h"
#include "shared/backend/remote_calls.h"
#include "shared/backend/backend_error.h"
#include "shared/util/user_facing_error.h"

#include <QJsonArray>

namespace korvane {

namespace {

// Tells the user, in Russian, that the server returned no link.
QString noLinkMessage()
{
    return QStringLiteral("Сервер не вернул ссылку");
}

QJsonObject withProject(const QString& projectId)
{
    QJsonObject parameters;
    parameters.insert(QLatin1String("p_project_id"), projectId);
    return parameters;
}

QJsonObject withLink(const QString& linkId)
{
    QJsonObject parameters;
    parameters.insert(QLatin1String("p_link_id"), linkId);
    return parameters;
}

} // namespace

// The procedure name and parameters are taken by value because the call can suspend; the remote
// object is only referenced and must live until the answer is in.
QCoro::Task<QJsonValue> callCollaborationProcedure(RemoteCalls& remote, QString procedure, QJsonObject parameters)
{
    bool forbidden = false;
    bool offline = false;
    try {
        // Awaited inside the try block so that a failure of the call surfaces here, where it can
        // be sorted.
        co_return co_await remote.rpc(std::move(procedure), std::move(parameters));
    } catch (const BackendError& error) {
        // Message and code are joined and lowercased so the marker is found in either, in any
        // case: "Denied" with code "NOT_PROJECT_ADMIN" becomes "denied not_project_admin".
        const QString said = (error.message() + QLatin1Char(' ') + error.code()).toLower();
        // A network failure counts as offline even if its text holds the marker.
        forbidden = error.kind() != BackendError::Kind::Network && said.contains(QLatin1String("not_project_admin"));
        offline = !forbidden && error.kind() == BackendError::Kind::Network;
        // Rethrows the original BackendError, so callers still see its kind and code.
        if (!forbidden && !offline)
            throw;
    }
    if (forbidden)
        throw InviteForbiddenError();
    // Only the offline case gets here: success has returned, and the other failures have already
    // been thrown.
    throw InviteOfflineError();
}

// An answer that is not an object reads as an empty one, so it ends in the same error as a missing
// token.
InviteLinkSecret inviteSecretFrom(const QJsonValue& answer)
{
    const QJsonObject row = answer.toObject();
    const QJsonValue token = row.value(QStringLiteral("token"));
    // A token of another JSON type, such as a number, counts as missing.
    const QString text = token.isString() ? token.toString() : QString();
    if (text.isEmpty())
        throw UserFacingError(noLinkMessage());
    return InviteLinkSecret{ProjectInviteLink::fromJson(row), text};
}

JoinResult joinResultFrom(const QJsonValue& answer)
{
    // An unexpected answer gives a default result instead of an exception.
    if (!answer.isObject())
        return JoinResult{};
    const QJsonObject row = answer.toObject();
    const QJsonValue status = row.value(QStringLiteral("status"));
    JoinResult result;
    // A status that is missing or not text is passed on as nullopt, leaving joinStatusFromText()
    // to choose the result.
    result.status = joinStatusFromText(status.isString() ? std::optional<QString>(status.toString()) : std::nullopt);
    result.projectId = jsonTrimmedText(row.value(QStringLiteral("project_id")));
    return result;
}

QCoro::Task<QJsonValue> InviteRepository::call(QString procedure, QJsonObject parameters)
{
    co_return co_await callCollaborationProcedure(m_remote, std::move(procedure), std::move(parameters));
}

QCoro::Task<QList<ProjectInviteLink>> InviteRepository::list(QString projectId)
{
    const QJsonValue answer = co_await call(QLatin1String("list_project_invite_links"), withProject(projectId));
    QList<ProjectInviteLink> links;
    // An answer that is not an array gives an empty list, and entries that are not objects are
    // skipped: one object, a null and a 5 give one link.
    for (const QJsonValue& row : answer.toArray()) {
        if (row.isObject())
            links << ProjectInviteLink::fromJson(row.toObject());
    }
    co_return links;
}

QCoro::Task<InviteLinkSecret> InviteRepository::create(InviteLinkDraft draft, QString projectId)
{
    QJsonObject parameters = withProject(projectId);
    // Unset options are sent as explicit nulls, so the procedure receives the same set of
    // parameters for every draft.
    parameters.insert(QLatin1String("p_label"), draft.label ? QJsonValue(*draft.label) : QJsonValue());
    parameters.insert(QLatin1String("p_role"), memberRoleName(draft.role));
    parameters.insert(QLatin1String("p_password"), draft.password ? QJsonValue(*draft.password) : QJsonValue());
    parameters.insert(QLatin1String("p_expires_at"),
                      draft.expiresAt ? QJsonValue(utcIsoText(*draft.expiresAt)) : QJsonValue());
    parameters.insert(QLatin1String("p_max_uses"), draft.maxUses ? QJsonValue(*draft.maxUses) : QJsonValue());
    co_return inviteSecretFrom(co_await call(QLatin1String("create_project_invite_link"), parameters));
}

QCoro::Task<InviteLinkSecret> InviteRepository::rotate(QString linkId)
{
    // The answer is read as for create, so a reply without a token throws even though the call
    // itself went through.
    co_return inviteSecretFrom(co_await call(QLatin1String("rotate_project_invite_link"), withLink(linkId)));
}

QCoro::Task<> InviteRepository::revoke(QString linkId)
{
    // The answer is dropped; a failure reaches the caller as an exception.
    co_await call(QLatin1String("revoke_project_invite_link"), withLink(linkId));
}

QCoro::Task<ProjectInviteLink> InviteRepository::setActive(bool active, QString linkId)
{
    // Only the active flag changes: null or false leaves a property as it is.
    QJsonObject parameters = withLink(linkId);
    parameters.insert(QLatin1String("p_label"), QJsonValue());
    parameters.insert(QLatin1String("p_role"), QJsonValue());
    parameters.insert(QLatin1String("p_expires_at"), QJsonValue());
    parameters.insert(QLatin1String("p_clear_expires"), false);
    parameters.insert(QLatin1String("p_max_uses"), QJsonValue());
    parameters.insert(QLatin1String("p_clear_max_uses"), false);
    parameters.insert(QLatin1String("p_is_active"), active);
    parameters.insert(QLatin1String("p_password"), QJsonValue());
    parameters.insert(QLatin1String("p_clear_password"), false);
    const QJsonValue answer = co_await call(QLatin1String("update_project_invite_link"), parameters);
    co_return ProjectInviteLink::fromJson(answer.toObject());
}

QCoro::Task<> InviteRepository::disableLegacy(QString projectId)
{
    co_await call(QLatin1String("disable_project_invite"), withProject(projectId));
}

QCoro::Task<QString> InviteRepository::rotateLegacy(QString projectId)
{
    const QJsonValue answer = co_await call(QLatin1String("regenerate_project_invite"), withProject(projectId));
    // Going through a variant accepts text and numbers alike: 42 becomes "42". Null gives an empty
    // string.
    co_return answer.isNull() ? QString() : answer.toVariant().toString();
}

QCoro::Task<JoinResult> InviteRepository::joinByToken(QString token, std::optional<QString> password)
{
    QJsonObject parameters;
    // Spaces around a pasted token are dropped: " abc " is sent as "abc".
    parameters.insert(QLatin1String("p_token"), token.trimmed());
    // An empty password counts as none, and the parameter is then left out altogether, unlike the
    // nulls that create() sends.
    if (password && !password->isEmpty())
        parameters.insert(QLatin1String("p_password"), *password);
    co_return joinResultFrom(co_await call(QLatin1String("join_project_by_token"), parameters));
}

} // namespace korvane

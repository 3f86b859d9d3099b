/*
 * Turns each guest link operation into one named remote procedure with a JSON parameter object,
 * and reads the JSON answer back into link types. Every operation goes through call(), which swaps
 * the invite errors for the guest ones, so callers handle a single set of errors. Answers that
 * must carry a token, those of create and rotate, pass through secretFrom. The class keeps no
 * state between calls besides the reference to the remote.
 */
#include "features/guest_access/application/guest_link_admin_repository.h"

#include "features/guest_access/application/guest_link_errors.h"
#include "features/invites/application/invite_errors.h"
#include "features/invites/application/invite_repository.h"
#include "features/invites/domain/link_json.h"
#include "shared/util/user_facing_error.h"

#include <QJsonArray>

namespace korvane {

namespace {

QJsonArray textArray(const QStringList& ids)
{
    // An empty list becomes an empty JSON array, not null.
    QJsonArray array;
    for (const QString& id : ids)
        array.append(id);
    return array;
}

QJsonObject single(const QString& key, const QString& value)
{
    QJsonObject parameters;
    parameters.insert(key, value);
    return parameters;
}

QJsonValue optionalText(const std::optional<QString>& text)
{
    // A default QJsonValue is JSON null, so an absent text is still sent under its key. A text
    // that is present but empty goes out as an empty string, which is a different value.
    return text ? QJsonValue(*text) : QJsonValue();
}

} // namespace

// The arguments are taken by value so that they live in the coroutine's own frame while it is
// suspended.
QCoro::Task<QJsonValue> GuestLinkAdminRepository::call(QString procedure, QJsonObject parameters)
{
    // The same mapping as the invite links, with the guest error types.
    bool forbidden = false;
    try {
        co_return co_await callCollaborationProcedure(m_remote, std::move(procedure), std::move(parameters));
    } catch (const InviteForbiddenError&) {
        // The handlers only record which error came, and the guest error is thrown after the try
        // block. The offline handler needs no flag, as it falls through to the last throw.
        // Exceptions of other types match neither handler and reach the caller unchanged.
        forbidden = true;
    } catch (const InviteOfflineError&) {
    }
    if (forbidden)
        throw GuestAdminForbiddenError();
    throw GuestAdminOfflineError();
}

GuestLinkSecret GuestLinkAdminRepository::secretFrom(const QJsonValue& answer)
{
    // An answer that is not an object reads as an empty one, so it ends in the same error as a
    // missing token. A token of another type, such as the number 42, also counts as missing.
    const QJsonObject row = answer.toObject();
    const QJsonValue token = row.value(QStringLiteral("token"));
    const QString text = token.isString() ? token.toString() : QString();
    if (text.isEmpty())
        throw UserFacingError(QStringLiteral("Сервер не вернул ссылку"));
    return GuestLinkSecret{GuestLink::fromJson(row), text};
}

QCoro::Task<QList<GuestLink>> GuestLinkAdminRepository::list(QString projectId)
{
    const QJsonValue answer =
        co_await call(QStringLiteral("list_project_guest_links"), single(QStringLiteral("p_project_id"), projectId));
    QList<GuestLink> links;
    // An answer that is not an array gives an empty list, not an error. Elements that are not
    // objects are skipped: two objects with a null between them yield two links.
    for (const QJsonValue& row : answer.toArray()) {
        if (row.isObject())
            links << GuestLink::fromJson(row.toObject());
    }
    co_return links;
}

QCoro::Task<GuestLinkSecret> GuestLinkAdminRepository::create(GuestLinkDraft draft, QString projectId)
{
    QJsonObject parameters;
    parameters.insert(QLatin1String("p_project_id"), projectId);
    parameters.insert(QLatin1String("p_label"), optionalText(draft.label));
    parameters.insert(QLatin1String("p_scope"), guestScopeWireName(draft.scope));
    parameters.insert(QLatin1String("p_password"), optionalText(draft.password));
    parameters.insert(QLatin1String("p_expires_at"), draft.expiresAt ? QJsonValue(utcIsoText(*draft.expiresAt)) : QJsonValue());
    parameters.insert(QLatin1String("p_show_completed"), draft.showCompleted);
    parameters.insert(QLatin1String("p_show_task_notes"), draft.showTaskNotes);
    parameters.insert(QLatin1String("p_show_assignees"), draft.showAssignees);
    parameters.insert(QLatin1String("p_show_project_info"), draft.showProjectInfo);
    parameters.insert(QLatin1String("p_section_ids"), textArray(draft.sectionIds));
    parameters.insert(QLatin1String("p_task_ids"), textArray(draft.taskIds));
    co_return secretFrom(co_await call(QStringLiteral("create_project_guest_link"), parameters));
}

QCoro::Task<GuestLinkSecret> GuestLinkAdminRepository::rotate(QString linkId)
{
    co_return secretFrom(
        co_await call(QStringLiteral("rotate_project_guest_link"), single(QStringLiteral("p_link_id"), linkId)));
}

QCoro::Task<> GuestLinkAdminRepository::revoke(QString linkId)
{
    // The answer is dropped; finishing without an exception is the only sign of success.
    co_await call(QStringLiteral("revoke_project_guest_link"), single(QStringLiteral("p_link_id"), linkId));
}

QCoro::Task<GuestLink> GuestLinkAdminRepository::setActive(bool active, QString linkId)
{
    // Only the active flag changes: null or false leaves a property as it is.
    QJsonObject parameters;
    parameters.insert(QLatin1String("p_link_id"), linkId);
    // Here false is a value of its own, unlike in the clear flags below. Pausing sends p_is_active
    // false, p_password null and p_clear_password false: the link stops being active and its
    // password stays.
    parameters.insert(QLatin1String("p_is_active"), active);
    parameters.insert(QLatin1String("p_password"), QJsonValue());
    parameters.insert(QLatin1String("p_clear_password"), false);
    parameters.insert(QLatin1String("p_expires_at"), QJsonValue());
    parameters.insert(QLatin1String("p_clear_expires"), false);
    parameters.insert(QLatin1String("p_show_completed"), QJsonValue());
    parameters.insert(QLatin1String("p_show_task_notes"), QJsonValue());
    parameters.insert(QLatin1String("p_show_assignees"), QJsonValue());
    parameters.insert(QLatin1String("p_show_project_info"), QJsonValue());
    const QJsonValue answer = co_await call(QStringLiteral("update_project_guest_link"), parameters);
    co_return GuestLink::fromJson(answer.toObject());
}

} // namespace korvane

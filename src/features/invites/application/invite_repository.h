#pragma once

#include "features/invites/domain/invite_link_draft.h"
#include "features/invites/domain/join_result.h"
#include "features/invites/domain/project_invite_link.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <qcoro/qcorotask.h>

namespace korvane {

class RemoteCalls;

// A link just issued: the listed record and its secret token (never empty).
struct InviteLinkSecret
{
    ProjectInviteLink link;
    QString token;
};

// Invite links, managed only through the backend's remote procedures. Throws
// InviteForbiddenError when the caller does not manage the project and
// InviteOfflineError when the backend is out of reach.
class InviteRepository
{
public:
    explicit InviteRepository(RemoteCalls& remote)
        : m_remote(remote)
    {
    }

    QCoro::Task<QList<ProjectInviteLink>> list(QString projectId);
    QCoro::Task<InviteLinkSecret> create(InviteLinkDraft draft, QString projectId);
    QCoro::Task<InviteLinkSecret> rotate(QString linkId);
    QCoro::Task<> revoke(QString linkId);
    // Pauses or resumes a link; nothing else about it changes.
    QCoro::Task<ProjectInviteLink> setActive(bool active, QString linkId);
    QCoro::Task<> disableLegacy(QString projectId);
    QCoro::Task<QString> rotateLegacy(QString projectId);
    QCoro::Task<JoinResult> joinByToken(QString token, std::optional<QString> password);

private:
    QCoro::Task<QJsonValue> call(QString procedure, QJsonObject parameters);

    RemoteCalls& m_remote;
};

// Runs a remote procedure and maps its failures: a refusal mentioning
// "not_project_admin" is forbidden, no answer is offline, the rest passes on.
QCoro::Task<QJsonValue> callCollaborationProcedure(RemoteCalls& remote, QString procedure, QJsonObject parameters);

// A create or rotate answer read as a secret; a missing token is a UserFacingError.
InviteLinkSecret inviteSecretFrom(const QJsonValue& answer);
JoinResult joinResultFrom(const QJsonValue& answer);

} // namespace korvane

#pragma once

#include "features/guest_access/application/guest_link_secret.h"
#include "features/guest_access/domain/guest_link.h"
#include "features/guest_access/domain/guest_link_draft.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <qcoro/qcorotask.h>

namespace korvane {

class RemoteCalls;

// Guest links, managed only through the backend's remote procedures. Throws
// GuestAdminForbiddenError when the caller does not manage the project and
// GuestAdminOfflineError when the backend is out of reach; other failures pass on.
class GuestLinkAdminRepository
{
public:
    explicit GuestLinkAdminRepository(RemoteCalls& remote)
        : m_remote(remote)
    {
    }

    QCoro::Task<QList<GuestLink>> list(QString projectId);
    QCoro::Task<GuestLinkSecret> create(GuestLinkDraft draft, QString projectId);
    // The old token stops working.
    QCoro::Task<GuestLinkSecret> rotate(QString linkId);
    QCoro::Task<> revoke(QString linkId);
    // Pauses or resumes a link; nothing else about it changes.
    QCoro::Task<GuestLink> setActive(bool active, QString linkId);

    // A create or rotate answer read as a secret; a missing token is a UserFacingError.
    static GuestLinkSecret secretFrom(const QJsonValue& answer);

private:
    QCoro::Task<QJsonValue> call(QString procedure, QJsonObject parameters);

    RemoteCalls& m_remote;
};

} // namespace korvane

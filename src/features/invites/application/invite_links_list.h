#pragma once

#include "features/invites/domain/project_invite_link.h"
#include "shared/providers/live_value.h"

#include <QPointer>

#include <memory>

namespace korvane {

class InviteController;
class InviteRepository;

// One project's invite links as the server lists them, fetched on first use and
// again after every change the invite controller makes to that project. A failure
// is kept as its error: "offline", "not_project_admin" or another message.
class InviteLinksList : public LiveValue<QList<ProjectInviteLink>>
{
    Q_OBJECT

public:
    static const QString kOffline;
    static const QString kForbidden;

    // Without a repository the list fails at once ("unavailable").
    InviteLinksList(std::shared_ptr<InviteRepository> repository, InviteController* controller, QString projectId);

    // Fetches again (the retry of a failed list); keeps the shown rows meanwhile.
    void reload();

private:
    std::shared_ptr<InviteRepository> m_repository;
    QString m_projectId;
    int m_generation = 0;
};

} // namespace korvane

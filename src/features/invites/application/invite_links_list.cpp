/*
 * Holds the outcome of the newest fetch of one project's invite links. Construction starts a
 * fetch, and a linksChanged signal for the same project starts another through reload(). A fetch
 * runs on its own as a coroutine, turns exceptions into short error texts, and sets the value only
 * if the list still exists and no later fetch has begun.
 */
#include "features/invites/application/invite_links_list.h"

#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_errors.h"
#include "features/invites/application/invite_repository.h"
#include "shared/util/user_facing_error.h"

#include <QDebug>

namespace korvane {

const QString InviteLinksList::kOffline = QStringLiteral("offline");
const QString InviteLinksList::kForbidden = QStringLiteral("not_project_admin");

InviteLinksList::InviteLinksList(std::shared_ptr<InviteRepository> repository, InviteController* controller,
                                 QString projectId)
    : m_repository(std::move(repository))
    , m_projectId(std::move(projectId))
{
    // Without a controller only direct calls of reload() fetch again. The list is the connection's
    // context, so the connection ends with it.
    if (controller) {
        connect(controller, &InviteController::linksChanged, this, [this](const QString& projectId) {
            if (projectId == m_projectId)
                reload();
        });
    }
    reload();
}

void InviteLinksList::reload()
{
    if (!m_repository) {
        setValue(AsyncValue<QList<ProjectInviteLink>>::error(QStringLiteral("unavailable")));
        return;
    }
    // If fetch 1 answers after fetch 2 has begun, 1 no longer equals the counter and its outcome
    // is dropped.
    const int generation = ++m_generation;
    QPointer<InviteLinksList> self(this);
    // Everything comes in as parameters, which the coroutine copies into its frame. Captures would
    // live in the lambda object, which is gone once reload() returns while the fetch may still be
    // waiting.
    auto fetch = [](QPointer<InviteLinksList> list, std::shared_ptr<InviteRepository> repository, QString projectId,
                    int generation) -> QCoro::Task<> {
        AsyncValue<QList<ProjectInviteLink>> outcome = AsyncValue<QList<ProjectInviteLink>>::loading();
        // The two invite errors are caught ahead of std::exception, their base, or both would end
        // up as "failed".
        try {
            outcome = AsyncValue<QList<ProjectInviteLink>>::data(co_await repository->list(projectId));
        } catch (const InviteOfflineError&) {
            outcome = AsyncValue<QList<ProjectInviteLink>>::error(kOffline);
        } catch (const InviteForbiddenError&) {
            outcome = AsyncValue<QList<ProjectInviteLink>>::error(kForbidden);
        } catch (const std::exception& error) {
            qWarning() << "listing invite links failed:" << error.what();
            outcome = AsyncValue<QList<ProjectInviteLink>>::error(QStringLiteral("failed"));
        }
        // Only the newest fetch may answer: an older one can finish last.
        if (list && list->m_generation == generation)
            list->setValue(std::move(outcome));
    };
    fetch(self, m_repository, m_projectId, generation);
}

} // namespace korvane

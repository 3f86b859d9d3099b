#include "features/guest_access/application/guest_link_controller.h"

#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/invites/application/link_secret_store.h"

#include <QDebug>

namespace korvane {

GuestLinkController::GuestLinkController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

QCoro::Task<bool> GuestLinkController::remember(GuestLinkSecret secret)
{
    try {
        const std::shared_ptr<LinkSecretStore> secrets = m_services.secrets();
        co_await secrets->remember(secret.link.id, urlOf(secret));
    } catch (const std::exception& error) {
        // The link exists on the server by now: failing here would lose its only copy.
        qWarning() << "guest links: the link text could not be kept:" << error.what();
        co_return false;
    }
    Q_EMIT secretChanged(secret.link.id);
    co_return true;
}

QCoro::Task<GuestLinkSecret> GuestLinkController::create(GuestLinkDraft draft, QString projectId)
{
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    GuestLinkSecret secret = co_await repository->create(std::move(draft), projectId);
    secret.stored = co_await remember(secret);
    Q_EMIT linksChanged(projectId);
    co_return secret;
}

QCoro::Task<GuestLinkSecret> GuestLinkController::rotate(QString linkId, QString projectId)
{
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    GuestLinkSecret secret = co_await repository->rotate(linkId);
    secret.stored = co_await remember(secret);
    Q_EMIT linksChanged(projectId);
    co_return secret;
}

QCoro::Task<> GuestLinkController::revoke(QString linkId, QString projectId)
{
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->revoke(linkId);
    const std::shared_ptr<LinkSecretStore> secrets = m_services.secrets();
    co_await secrets->forget(linkId);
    Q_EMIT secretChanged(linkId);
    Q_EMIT linksChanged(projectId);
}

QCoro::Task<> GuestLinkController::setActive(bool active, QString linkId, QString projectId)
{
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->setActive(active, linkId);
    Q_EMIT linksChanged(projectId);
}

} // namespace korvane

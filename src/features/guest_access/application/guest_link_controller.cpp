#include "features/guest_access/application/guest_link_controller.h"

#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/invites/application/link_secret_store.h"

#include <QDebug>
#include <QPointer>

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

QCoro::Task<bool> GuestLinkController::revoke(QString linkId, QString projectId)
{
    QPointer<GuestLinkController> self(this);
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->revoke(linkId);
    // The link is revoked from here on: a text that cannot be forgotten is its own
    // note, never a failed revoke. The server refuses the text, so a leftover copy
    // opens nothing.
    bool forgotten = true;
    try {
        if (const std::shared_ptr<LinkSecretStore> secrets = m_services.secrets ? m_services.secrets() : nullptr)
            co_await secrets->forget(linkId);
    } catch (const std::exception& error) {
        qWarning() << "guest links: the revoked link's text could not be forgotten:" << error.what();
        forgotten = false;
    }
    if (self) {
        Q_EMIT self->secretChanged(linkId);
        Q_EMIT self->linksChanged(projectId);
    }
    co_return forgotten;
}

QCoro::Task<> GuestLinkController::setActive(bool active, QString linkId, QString projectId)
{
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->setActive(active, linkId);
    Q_EMIT linksChanged(projectId);
}

} // namespace korvane

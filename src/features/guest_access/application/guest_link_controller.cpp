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

// Every step checks the controller is still there: it goes with its account's
// scope (sign-out, a switch of account) while the server or the store answers.
QCoro::Task<bool> GuestLinkController::remember(GuestLinkSecret secret)
{
    const QPointer<GuestLinkController> self(this);
    try {
        const std::shared_ptr<LinkSecretStore> secrets = m_services.secrets();
        if (!secrets)
            co_return false;
        co_await secrets->remember(secret.link.id, urlOf(secret));
    } catch (const std::exception& error) {
        // The link exists on the server by now: failing here would lose its only copy.
        qWarning() << "guest links: the link text could not be kept:" << error.what();
        co_return false;
    }
    if (self)
        Q_EMIT self->secretChanged(secret.link.id);
    co_return true;
}

QCoro::Task<GuestLinkSecret> GuestLinkController::keepIssued(QPointer<GuestLinkController> self, GuestLinkSecret secret,
                                                            QString projectId)
{
    // Gone with its account: the text is kept nowhere, and there is no list to refresh.
    if (!self)
        co_return secret;
    secret.stored = co_await self->remember(secret);
    if (self)
        Q_EMIT self->linksChanged(projectId);
    co_return secret;
}

QCoro::Task<GuestLinkSecret> GuestLinkController::create(GuestLinkDraft draft, QString projectId)
{
    const QPointer<GuestLinkController> self(this);
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    GuestLinkSecret secret = co_await repository->create(std::move(draft), projectId);
    co_return co_await keepIssued(self, std::move(secret), std::move(projectId));
}

QCoro::Task<GuestLinkSecret> GuestLinkController::rotate(QString linkId, QString projectId)
{
    const QPointer<GuestLinkController> self(this);
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    GuestLinkSecret secret = co_await repository->rotate(linkId);
    co_return co_await keepIssued(self, std::move(secret), std::move(projectId));
}

QCoro::Task<bool> GuestLinkController::revoke(QString linkId, QString projectId)
{
    const QPointer<GuestLinkController> self(this);
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->revoke(linkId);
    // The account closed meanwhile: its link texts went with it.
    if (!self)
        co_return true;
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
    const QPointer<GuestLinkController> self(this);
    const std::shared_ptr<GuestLinkAdminRepository> repository = m_services.repository();
    co_await repository->setActive(active, linkId);
    if (self)
        Q_EMIT self->linksChanged(projectId);
}

} // namespace korvane

#include "features/invites/application/invite_controller.h"

#include "features/invites/application/link_secret_store.h"
#include "shared/util/link_secret.h"
#include "shared/util/user_facing_error.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

namespace korvane {

InviteController::InviteController(std::shared_ptr<InviteRepository> repository, StoreAccess store,
                                   QString webAppBaseUrl, QObject* parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_store(std::move(store))
    , m_baseUrl(std::move(webAppBaseUrl))
{
}

std::shared_ptr<LinkSecretStore> InviteController::secretStore() const
{
    try {
        return m_store ? m_store() : nullptr;
    } catch (const std::exception& error) {
        qWarning() << "no store for link texts:" << error.what();
        return nullptr;
    }
}

QCoro::Task<IssuedInviteLink> InviteController::create(InviteLinkDraft draft, QString projectId)
{
    if (const std::optional<QString> refusal = draft.validate(QDateTime::currentDateTime()))
        throw UserFacingError(*refusal);
    co_return co_await keepIssued(m_repository->create(std::move(draft), projectId), projectId);
}

QCoro::Task<IssuedInviteLink> InviteController::rotate(QString linkId, QString projectId)
{
    co_return co_await keepIssued(m_repository->rotate(std::move(linkId)), std::move(projectId));
}

// The controller goes with its account's scope (sign-out, a switch of account) while
// the server answers: the new link is then handed back with its text kept nowhere.
QCoro::Task<IssuedInviteLink> InviteController::keepIssued(QCoro::Task<InviteLinkSecret> request, QString projectId)
{
    const QPointer<InviteController> self(this);
    const QString baseUrl = m_baseUrl;
    InviteLinkSecret secret = co_await std::move(request);
    if (!self)
        co_return IssuedInviteLink{secret, inviteLinkUrl(baseUrl, secret.token), false};
    co_return co_await self->remember(std::move(secret), std::move(projectId));
}

// The link exists on the server whatever happens here, so a text that cannot be
// kept is still handed back (to be shown once) and the list still refreshes.
QCoro::Task<IssuedInviteLink> InviteController::remember(InviteLinkSecret secret, QString projectId)
{
    QPointer<InviteController> self(this);
    IssuedInviteLink issued{secret, inviteLinkUrl(m_baseUrl, secret.token), false};
    const QString linkId = secret.link.id;
    if (std::shared_ptr<LinkSecretStore> store = secretStore(); store && !linkId.isEmpty()) {
        try {
            co_await store->remember(linkId, issued.url);
            // Read back: signed out, or with a store that drops writes, nothing is kept.
            issued.stored = (co_await store->read(linkId)) == issued.url;
        } catch (const std::exception& error) {
            qWarning() << "keeping a link text failed:" << error.what();
        }
    }
    if (self) {
        Q_EMIT self->linkTextChanged(linkId);
        Q_EMIT self->linksChanged(projectId);
    }
    co_return issued;
}

QCoro::Task<> InviteController::revoke(QString linkId, QString projectId)
{
    QPointer<InviteController> self(this);
    co_await m_repository->revoke(linkId);
    // Gone with its account: a copy left behind opens nothing, as the server refuses it.
    if (!self)
        co_return;
    if (std::shared_ptr<LinkSecretStore> store = secretStore()) {
        try {
            co_await store->forget(linkId);
        } catch (const std::exception& error) {
            // The server no longer accepts the text, so a leftover copy opens nothing.
            qWarning() << "forgetting a link text failed:" << error.what();
        }
    }
    if (self) {
        Q_EMIT self->linkTextChanged(linkId);
        Q_EMIT self->linksChanged(projectId);
    }
}

QCoro::Task<> InviteController::setActive(bool active, QString linkId, QString projectId)
{
    QPointer<InviteController> self(this);
    co_await m_repository->setActive(active, std::move(linkId));
    if (self)
        Q_EMIT self->linksChanged(projectId);
}

QCoro::Task<> InviteController::disableLegacy(QString projectId)
{
    QPointer<InviteController> self(this);
    co_await m_repository->disableLegacy(projectId);
    if (self)
        Q_EMIT self->linksChanged(projectId);
}

QCoro::Task<> InviteController::rotateLegacy(QString projectId)
{
    QPointer<InviteController> self(this);
    co_await m_repository->rotateLegacy(projectId);
    if (self)
        Q_EMIT self->linksChanged(projectId);
}

} // namespace korvane

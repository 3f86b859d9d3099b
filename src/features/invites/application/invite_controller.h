#pragma once

#include "features/invites/application/invite_repository.h"

#include <QObject>

#include <functional>
#include <memory>

namespace korvane {

class LinkSecretStore;

// A link just issued, with its full text and whether this device could keep that
// text (when not, the screen shows it once so that it is not lost).
struct IssuedInviteLink
{
    InviteLinkSecret secret;
    QString url;
    bool stored = false;
};

// Creates, re-issues, pauses and revokes a project's invite links on the backend and
// keeps the texts of the links issued here. Every change tells the project's link
// list to fetch again.
class InviteController : public QObject
{
    Q_OBJECT

public:
    using StoreAccess = std::function<std::shared_ptr<LinkSecretStore>()>;

    InviteController(std::shared_ptr<InviteRepository> repository, StoreAccess store, QString webAppBaseUrl,
                     QObject* parent = nullptr);

    // Refuses a draft that does not pass its own check (UserFacingError).
    QCoro::Task<IssuedInviteLink> create(InviteLinkDraft draft, QString projectId);
    // The old text stops working at once.
    QCoro::Task<IssuedInviteLink> rotate(QString linkId, QString projectId);
    QCoro::Task<> revoke(QString linkId, QString projectId);
    QCoro::Task<> setActive(bool active, QString linkId, QString projectId);
    QCoro::Task<> disableLegacy(QString projectId);
    QCoro::Task<> rotateLegacy(QString projectId);

    InviteRepository& repository() { return *m_repository; }
    std::shared_ptr<LinkSecretStore> secretStore() const;

Q_SIGNALS:
    void linksChanged(const QString& projectId);
    void linkTextChanged(const QString& linkId);

private:
    QCoro::Task<IssuedInviteLink> keepIssued(QCoro::Task<InviteLinkSecret> request, QString projectId);
    QCoro::Task<IssuedInviteLink> remember(InviteLinkSecret secret, QString projectId);

    std::shared_ptr<InviteRepository> m_repository;
    StoreAccess m_store;
    QString m_baseUrl;
};

} // namespace korvane

#pragma once

#include "features/guest_access/application/guest_link_secret.h"
#include "features/guest_access/domain/guest_link_draft.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace korvane {

class GuestLinkAdminRepository;
class LinkSecretStore;

// Every change to a project's guest links: it calls the backend, keeps a new link's
// full text on this device, and tells the project's list to load again. A backend
// failure stops the operation there and reaches the caller; a new link whose text
// could not be kept is still handed back (with `stored` false) so it can be shown.
class GuestLinkController : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        std::function<std::shared_ptr<GuestLinkAdminRepository>()> repository;
        // None once the account has closed: the text is then kept nowhere.
        std::function<std::shared_ptr<LinkSecretStore>()> secrets;
        QString webAppBaseUrl;
    };

    explicit GuestLinkController(Services services, QObject* parent = nullptr);

    QCoro::Task<GuestLinkSecret> create(GuestLinkDraft draft, QString projectId);
    QCoro::Task<GuestLinkSecret> rotate(QString linkId, QString projectId);
    // Fails only when the backend did not revoke; answers whether the link's text
    // is gone from this device too.
    QCoro::Task<bool> revoke(QString linkId, QString projectId);
    QCoro::Task<> setActive(bool active, QString linkId, QString projectId);

    // The full link text of a fresh secret.
    QString urlOf(const GuestLinkSecret& secret) const { return secret.url(m_services.webAppBaseUrl); }

Q_SIGNALS:
    // The project's links changed on the server: lists of it load again.
    void linksChanged(const QString& projectId);
    // The stored full text of a link was written or removed.
    void secretChanged(const QString& linkId);

private:
    // Whether the text was kept; a credential store that fails never loses the new link.
    QCoro::Task<bool> remember(GuestLinkSecret secret);
    // Keeps a new link's text and refreshes the list, unless the controller has gone.
    static QCoro::Task<GuestLinkSecret> keepIssued(QPointer<GuestLinkController> self, GuestLinkSecret secret,
                                                   QString projectId);

    Services m_services;
};

} // namespace korvane

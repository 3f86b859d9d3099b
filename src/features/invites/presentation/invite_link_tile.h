#pragma once

#include "features/invites/domain/invite_link_menu.h"
#include "features/link_sharing/presentation/link_copy_action.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class AppIconButton;
class LinkCopyButton;
class LinkSecretStore;

// One invite link in the section: its name (muted when it admits nobody), a lock for
// a password, the copy button, the actions menu, the role · expiry · use line and,
// for a link that admits nobody, why.
class InviteLinkTile : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::shared_ptr<LinkSecretStore> store; // none: no copy button
        LinkReissue reissue;
        std::function<void(InviteLinkAction)> act;
        QWidget* context = nullptr; // answers for the copy button; outlives the row
    };

    InviteLinkTile(const ProjectInviteLink& link, const QDateTime& now, Hooks hooks, QWidget* parent = nullptr);

    const ProjectInviteLink& link() const { return m_link; }
    LinkCopyButton* copyButton() const { return m_copy; }
    AppIconButton* menuButton() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();

    ProjectInviteLink m_link;
    Hooks m_hooks;
    LinkCopyButton* m_copy = nullptr;
    AppIconButton* m_menu = nullptr;
};

} // namespace korvane

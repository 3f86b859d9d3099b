/*
 * Builds the menu of a link row from its legacy and active flags; the order of appending is the
 * order shown.
 */
#include "features/invites/domain/invite_link_menu.h"

namespace korvane {

QList<InviteLinkMenuItem> inviteLinkMenuItems(const ProjectInviteLink& link)
{
    QList<InviteLinkMenuItem> items{{InviteLinkAction::Rotate, QStringLiteral("Обновить ссылку")}};
    // One action serves both directions, and only its label follows isActive.
    if (!link.legacy)
        items.append({InviteLinkAction::ToggleActive,
                      link.isActive ? QStringLiteral("Приостановить") : QStringLiteral("Возобновить")});
    items.append({InviteLinkAction::Revoke, QStringLiteral("Отозвать")});
    return items;
}

} // namespace korvane

#pragma once

#include "features/invites/domain/project_invite_link.h"

#include <QList>
#include <QString>

namespace korvane {

enum class InviteLinkAction
{
    Rotate,
    ToggleActive,
    Revoke,
};

struct InviteLinkMenuItem
{
    InviteLinkAction action;
    QString label;
    bool operator==(const InviteLinkMenuItem&) const = default;
};

// The actions offered for a link row, top to bottom. The legacy code cannot be
// paused, so it has no pause item.
QList<InviteLinkMenuItem> inviteLinkMenuItems(const ProjectInviteLink& link);

} // namespace korvane

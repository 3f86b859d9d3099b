#pragma once

#include "features/invites/domain/project_invite_link.h"

#include <QDateTime>
#include <QString>

namespace korvane {

// The second line of a link row: role · expiry · use, such as
// "Участник · Без срока · Использовано 3 из 10".
QString inviteLinkSubtitle(const ProjectInviteLink& link);
// Why a link admits nobody now ("Приостановлена", "Срок действия истёк",
// "Лимит переходов исчерпан"); empty for a usable link.
QString inviteLinkInactiveReason(const ProjectInviteLink& link, const QDateTime& now);
// "5 марта 2026".
QString inviteDateText(const QDate& day);

} // namespace korvane

#pragma once

#include "features/guest_access/domain/guest_link.h"

#include <QString>

#include <optional>

namespace korvane {

// "Выбранные задачи · Без срока · Открывали 5 мар., 14:07".
QString guestLinkSummary(const GuestLink& link);
// "Видно: выполненные, информация"; none when the link shows no extras.
std::optional<QString> guestLinkVisibility(const GuestLink& link);
// "Срок действия истёк" or "Приостановлена" for a link that does not open; else none.
std::optional<QString> guestLinkUnusableReason(const GuestLink& link, const QDateTime& now);

} // namespace korvane

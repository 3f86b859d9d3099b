#pragma once

#include <QString>

#include <cstdint>

namespace korvane {

// A member's avatar: one of eight colours picked by a hash of the user id (or the
// name), so one person has one colour on every device, and up to two initials.
quint32 memberTextHash(const QString& text);
// 0xAARRGGBB of the avatar fill.
quint32 memberAvatarArgb(const QString& name, const QString& seed = {});
QString memberInitials(const QString& name);

} // namespace korvane

/*
 * Picks the name to show for a member from a profile that may be missing or blank, and falls back
 * to a fixed word.
 */
#include "features/members/domain/member_display_name.h"

namespace korvane {

namespace {

// Text of spaces only counts as missing, and what is returned is trimmed.
std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty())
        return text->trimmed();
    return std::nullopt;
}

} // namespace

QString memberDisplayName(const std::optional<ProfileEntry>& profile, const QString& userId,
                          const std::optional<QString>& currentUserId)
{
    if (profile) {
        if (const auto name = nonBlank(profile->displayName))
            return *name;
        if (const auto email = nonBlank(profile->email))
            return *email;
    }
    // Reached also when a profile exists but has neither name nor e-mail.
    if (currentUserId && !userId.isEmpty() && *currentUserId == userId)
        return QStringLiteral("Вы");
    return QStringLiteral("Участник");
}

} // namespace korvane

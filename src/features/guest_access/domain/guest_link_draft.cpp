#include "features/guest_access/domain/guest_link_draft.h"

namespace korvane {

std::optional<QString> GuestLinkDraft::validate(const QDateTime& now) const
{
    if (scope == GuestScope::SelectedSections && sectionIds.isEmpty())
        return QStringLiteral("Выберите хотя бы один раздел.");
    if (scope == GuestScope::SelectedTasks && taskIds.isEmpty())
        return QStringLiteral("Выберите хотя бы одну задачу.");
    if (expiresAt && *expiresAt <= now)
        return QStringLiteral("Срок действия должен быть в будущем.");
    if (password && !password->isEmpty() && password->trimmed().size() < 4)
        return QStringLiteral("Пароль - минимум 4 символа.");
    return std::nullopt;
}

} // namespace korvane

/*
 * Checks a guest link draft before it is sent: first that a narrowed scope has something selected,
 * then the expiry and the password through the check kept with invites. The first problem found is
 * returned as text to show.
 */
#include "features/guest_access/domain/guest_link_draft.h"

#include "features/invites/domain/link_draft_checks.h"

namespace korvane {

std::optional<QString> GuestLinkDraft::validate(const QDateTime& now) const
{
    if (scope == GuestScope::SelectedSections && sectionIds.isEmpty())
        return QStringLiteral("Выберите хотя бы один раздел.");
    if (scope == GuestScope::SelectedTasks && taskIds.isEmpty())
        return QStringLiteral("Выберите хотя бы одну задачу.");
    return linkExpiryOrPasswordProblem(expiresAt, password, now);
}

} // namespace korvane

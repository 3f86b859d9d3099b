/*
 * Puts a guest link into Russian phrases for the user: a summary line, the extras it reveals and
 * the reason it does not open. The functions keep no state; the current time matters to the last
 * one only and is passed in.
 */
#include "features/guest_access/domain/guest_link_summary.h"

#include <QLocale>
#include <QStringList>

namespace korvane {

QString guestLinkSummary(const GuestLink& link)
{
    // Fixed to Russian whatever the system's language, because the words around the dates are
    // Russian too.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QStringList parts{guestScopeTitle(link.scope)};
    // Only the day is shown, not the hour: an expiry on 5 March 2025 reads "До 5 марта 2025".
    parts << (link.expiresAt ? QStringLiteral("До ") + russian.toString(link.expiresAt->date(), QStringLiteral("d MMMM yyyy"))
                             : QStringLiteral("Без срока"));
    if (link.lastAccessAt)
        parts << QStringLiteral("Открывали ") + russian.toString(*link.lastAccessAt, QStringLiteral("d MMM, HH:mm"));
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> guestLinkVisibility(const GuestLink& link)
{
    QStringList words;
    if (link.showCompleted)
        words << QStringLiteral("выполненные");
    if (link.showTaskNotes)
        words << QStringLiteral("описания");
    if (link.showAssignees)
        words << QStringLiteral("исполнители");
    if (link.showProjectInfo)
        words << QStringLiteral("информация");
    if (words.isEmpty())
        return std::nullopt;
    return QStringLiteral("Видно: ") + words.join(QStringLiteral(", "));
}

std::optional<QString> guestLinkUnusableReason(const GuestLink& link, const QDateTime& now)
{
    if (link.isUsable(now))
        return std::nullopt;
    // The link is known to be unusable here, so an active one must have expired. One that is both
    // paused and expired reads as paused.
    return link.isActive ? QStringLiteral("Срок действия истёк") : QStringLiteral("Приостановлена");
}

} // namespace korvane

/*
 * Words a link row for display: its subtitle, its date, and the reason it is unusable. The reason
 * relies on the link's own isUsable and isExpired, so text and state agree.
 */
#include "features/invites/domain/invite_link_wording.h"

#include "shared/util/russian_plural.h"

#include <QLocale>
#include <QStringList>

namespace korvane {

QString inviteDateText(const QDate& day)
{
    // Fixed to Russian so that month names do not follow the system locale; built once.
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(day, QStringLiteral("d MMMM yyyy"));
}

QString inviteLinkSubtitle(const ProjectInviteLink& link)
{
    QStringList parts;
    parts << memberRoleLabel(link.role);
    parts << (link.expiresAt ? QStringLiteral("До ") + inviteDateText(link.expiresAt->date()) : QStringLiteral("Без срока"));
    // Tested before the counts, so a legacy link shows neither its limit nor its uses.
    if (link.legacy) {
        parts << QStringLiteral("Прежний формат");
    } else if (link.maxUses) {
        parts << QStringLiteral("Использовано %1 из %2").arg(link.useCount).arg(*link.maxUses);
    } else if (link.useCount == 0) {
        parts << QStringLiteral("Ещё не использована");
    } else {
        parts << QStringLiteral("Использована %1 %2")
                     .arg(link.useCount)
                     .arg(russianPlural(link.useCount, QStringLiteral("раз"), QStringLiteral("раза"), QStringLiteral("раз")));
    }
    return parts.join(QStringLiteral(" · "));
}

QString inviteLinkInactiveReason(const ProjectInviteLink& link, const QDateTime& now)
{
    if (link.isUsable(now))
        return QString();
    // A link both paused and expired reads as paused.
    if (!link.isActive)
        return QStringLiteral("Приостановлена");
    if (link.isExpired(now))
        return QStringLiteral("Срок действия истёк");
    // isUsable has three conditions; with two ruled out, the use limit is what remains.
    return QStringLiteral("Лимит переходов исчерпан");
}

} // namespace korvane

/*
 * Reads a server row into an invite link and answers whether it can still be used and how it is
 * named. Parsing does not refuse a row: missing or odd fields fall back to defaults. The state
 * checks take the current time from the caller, and isUsable combines the active flag with the
 * expiry and use limit.
 */
#include "features/invites/domain/project_invite_link.h"

#include "features/invites/domain/link_json.h"
#include "shared/util/russian_plural.h"

namespace korvane {

ProjectInviteLink ProjectInviteLink::fromJson(const QJsonObject& row)
{
    ProjectInviteLink link;
    const QJsonValue id = row.value(QStringLiteral("id"));
    // A numeric id such as 42 is kept as "42"; a missing or null one becomes empty text.
    link.id = id.isString() ? id.toString() : (id.isNull() || id.isUndefined() ? QString() : id.toVariant().toString());
    const QJsonValue role = row.value(QStringLiteral("role"));
    link.role = memberRoleFromText(role.isString() ? role.toString() : QString());
    // Only a JSON true counts. A missing field, 1 or "true" leaves the link inactive; has_password
    // and legacy are read the same way.
    link.isActive = row.value(QStringLiteral("is_active")) == QJsonValue(true);
    link.useCount = jsonAsInt(row.value(QStringLiteral("use_count"))).value_or(0);
    link.label = jsonTrimmedText(row.value(QStringLiteral("label")));
    link.tokenSuffix = jsonTrimmedText(row.value(QStringLiteral("token_suffix")));
    link.hasPassword = row.value(QStringLiteral("has_password")) == QJsonValue(true);
    link.expiresAt = jsonLocalDateTime(row.value(QStringLiteral("expires_at")));
    // Unlike use_count, which falls back to 0, a missing limit stays unset and means no limit.
    link.maxUses = jsonAsInt(row.value(QStringLiteral("max_uses")));
    link.legacy = row.value(QStringLiteral("legacy")) == QJsonValue(true);
    return link;
}

bool ProjectInviteLink::isExpired(const QDateTime& now) const
{
    // Expired from the very instant of expiresAt; a link without one does not expire.
    return expiresAt && *expiresAt <= now;
}

bool ProjectInviteLink::isExhausted() const
{
    // With a limit of 3, two uses leave the link open and the third exhausts it.
    return maxUses && useCount >= *maxUses;
}

bool ProjectInviteLink::isUsable(const QDateTime& now) const
{
    return isActive && !isExpired(now) && !isExhausted();
}

QString ProjectInviteLink::displayName() const
{
    // The first name available wins: the label, then the legacy wording, then the token suffix,
    // then a general name.
    if (label && !label->trimmed().isEmpty())
        return label->trimmed();
    if (legacy)
        return QStringLiteral("Прежняя ссылка");
    if (tokenSuffix && !tokenSuffix->trimmed().isEmpty())
        return QStringLiteral("Ссылка …") + tokenSuffix->trimmed();
    return QStringLiteral("Ссылка-приглашение");
}

QString ProjectInviteLink::usageText() const
{
    // An unused link reads the same with or without a limit.
    if (useCount <= 0)
        return QStringLiteral("Не использовалась");
    const QString times = russianPlural(useCount, QStringLiteral("раз"), QStringLiteral("раза"), QStringLiteral("раз"));
    QString text = QStringLiteral("Использована %1 %2").arg(useCount).arg(times);
    // A limit replaces the plural wording: 3 uses of 10 read "Использована 3 из 10", not "3 раза".
    if (maxUses)
        text = QStringLiteral("Использована %1 из %2").arg(useCount).arg(*maxUses);
    return text;
}

} // namespace korvane

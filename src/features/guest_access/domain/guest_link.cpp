/*
 * Turns one JSON row from the server into a GuestLink, and tells whether the link still works and
 * how to name it. Reading is lenient: a missing or mistyped flag or scope falls back to a default
 * and does not fail the row. The time checks get the current moment as an argument, so nothing
 * here reads the clock.
 */
#include "features/guest_access/domain/guest_link.h"

#include "features/invites/domain/link_json.h"

namespace korvane {

namespace {

// Strict: only a JSON true counts, so 1, "true", null and a missing key all read as false.
bool isTrue(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)) == QJsonValue(true);
}

} // namespace

GuestLink GuestLink::fromJson(const QJsonObject& row)
{
    GuestLink link;
    const QJsonValue id = row.value(QStringLiteral("id"));
    // A numeric id becomes its text, 42 giving "42"; null or a missing key gives an empty id.
    link.id = id.isString() ? id.toString() : (id.isNull() || id.isUndefined() ? QString() : id.toVariant().toString());
    const QJsonValue scope = row.value(QStringLiteral("scope"));
    link.scope = guestScopeFromWireName(scope.isString() ? scope.toString() : QString());
    link.isActive = isTrue(row, "is_active");
    link.label = jsonTrimmedText(row.value(QStringLiteral("label")));
    link.tokenSuffix = jsonTrimmedText(row.value(QStringLiteral("token_suffix")));
    link.hasPassword = isTrue(row, "has_password");
    link.showCompleted = isTrue(row, "show_completed");
    link.showTaskNotes = isTrue(row, "show_task_notes");
    link.showAssignees = isTrue(row, "show_assignees");
    // Shown unless the server says false: a missing key reads as shown.
    link.showProjectInfo = row.value(QStringLiteral("show_project_info")) != QJsonValue(false);
    link.expiresAt = jsonLocalDateTime(row.value(QStringLiteral("expires_at")));
    link.lastAccessAt = jsonLocalDateTime(row.value(QStringLiteral("last_access_at")));
    return link;
}

// A link without an expiry never expires. The bound is inclusive: one that ends at 12:00:00 is
// already expired at 12:00:00.
bool GuestLink::isExpired(const QDateTime& now) const
{
    return expiresAt && *expiresAt <= now;
}

bool GuestLink::isUsable(const QDateTime& now) const
{
    return isActive && !isExpired(now);
}

// The label wins, then the token's last characters, then a fixed name. Blank texts count as
// missing, since the fields can also be set without fromJson().
QString GuestLink::displayName() const
{
    if (label && !label->trimmed().isEmpty())
        return label->trimmed();
    if (tokenSuffix && !tokenSuffix->trimmed().isEmpty())
        return QStringLiteral("Ссылка …") + tokenSuffix->trimmed();
    return QStringLiteral("Гостевая ссылка");
}

} // namespace korvane

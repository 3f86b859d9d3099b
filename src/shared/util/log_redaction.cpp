/*
 * Marks a dropped query or fragment with "…" so that a log reader sees the cut; removed user info
 * leaves no mark.
 */
#include "shared/util/log_redaction.h"

namespace korvane {

QString redactedForLog(const QUrl& location)
{
    QString text = location.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    if (location.hasQuery() || location.hasFragment())
        text += QStringLiteral("…");
    return text;
}

QString redactedForLog(const QString& location)
{
    return redactedForLog(QUrl(location));
}

} // namespace korvane

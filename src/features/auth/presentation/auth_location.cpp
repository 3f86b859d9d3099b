/*
 * Builds locations with encoded query values, so a return path can travel inside another path. For
 * "/auth/login" and next "/a?b=1" the result is "/auth/login?next=%2Fa%3Fb%3D1". Keys are not
 * encoded, and `path` must not have a query already.
 */
#include "features/auth/presentation/auth_location.h"

#include <QUrl>

namespace korvane {

namespace {

QString encodeComponent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString withReturnPath(const QString& path, const QString& next)
{
    return withQuery(path, {{QStringLiteral("next"), next}});
}

QString withQuery(const QString& path, const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    for (const auto& [key, value] : pairs) {
        if (!value.isEmpty())
            parts << key + QLatin1Char('=') + encodeComponent(value);
    }
    return parts.isEmpty() ? path : path + QLatin1Char('?') + parts.join(QLatin1Char('&'));
}

QString afterSignIn(const QString& next)
{
    return next.isEmpty() ? QStringLiteral("/today") : next;
}

} // namespace korvane

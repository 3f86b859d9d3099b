/*
 * Joins base, kind and id with single slashes; kind and id go in exactly as given.
 */
#include "shared/util/web_app_link.h"

namespace korvane {

QString webAppLink(const QString& baseUrl, const QString& kind, const QString& id)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + kind + QLatin1Char('/') + id;
}

} // namespace korvane

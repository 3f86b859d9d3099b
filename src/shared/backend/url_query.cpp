/*
 * Replaces a URL's whole query with name=value pairs joined by '&', keeping the list's order and
 * any repeated names.
 */
#include "shared/backend/url_query.h"

#include <QStringList>

namespace korvane {

void setEncodedQuery(QUrl& url, const QList<QPair<QString, QString>>& items)
{
    QStringList parts;
    for (const auto& [name, value] : items)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
}

} // namespace korvane

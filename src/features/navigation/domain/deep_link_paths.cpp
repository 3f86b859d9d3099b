/*
 * Turns links from outside into location strings of the app. A link is first cut into decoded
 * segments; the first picks the destination and a second may supply an id, which must pass
 * isRouteIdSegment before it is joined into a path. A "korvane" link that fits nothing ends at
 * "/today", while a web address with another first segment yields no value, so the caller can go
 * on to treat it differently.
 */
#include "features/navigation/domain/deep_link_paths.h"

#include "features/navigation/domain/location_paths.h"

#include <QUrlQuery>

namespace korvane {

namespace {

QStringList decodedPathSegments(const QUrl& uri)
{
    QStringList segments;
    // The split runs on the encoded path and decoding follows, so "%2F" does not make a new
    // segment: "/p/a%2Fb" gives "p" and "a/b", and the id check then refuses the second.
    for (const QString& encoded : uri.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(encoded.toUtf8()));
    return segments;
}

QString queryValue(const QUrl& uri, const QString& name)
{
    return QUrlQuery(uri).queryItemValue(name, QUrl::FullyDecoded);
}

// "/prefix/" + id when the second element is a plain id; "/today" otherwise.
QString idLocation(const QStringList& elements, const QString& prefix)
{
    if (elements.size() < 2 || !isRouteIdSegment(elements.at(1)))
        return QStringLiteral("/today");
    return prefix + elements.at(1);
}

} // namespace

QStringList korvaneLinkElements(const QUrl& uri)
{
    QStringList elements;
    const QString host = uri.host().toLower();
    if (!host.isEmpty())
        elements.append(host);
    elements.append(decodedPathSegments(uri));
    return elements;
}

bool isWidgetActionUri(const QUrl& uri)
{
    if (uri.scheme().toLower() != QStringLiteral("korvane"))
        return false;
    const QStringList elements = korvaneLinkElements(uri);
    return !elements.isEmpty() && elements.first() == QStringLiteral("widget-action");
}

QString resetDeepLinkPath(const QUrl& uri)
{
    const QString email = queryValue(uri, QStringLiteral("email"));
    if (email.isEmpty())
        return QStringLiteral("/auth/reset");
    // The value was decoded on reading and must be encoded again, or an "&", "#" or "+" in it
    // would change the meaning of the new query.
    return QStringLiteral("/auth/reset?email=") + encodeUriComponent(email);
}

QString korvaneDeepLinkPath(const QUrl& uri)
{
    const QStringList elements = korvaneLinkElements(uri);
    if (elements.isEmpty())
        return QStringLiteral("/today");
    const QString first = elements.first();
    const bool hasSecond = elements.size() >= 2;

    static const QHash<QString, QString> plain = {
        {QStringLiteral("today"), QStringLiteral("/today")},
        {QStringLiteral("inbox"), QStringLiteral("/inbox")},
        {QStringLiteral("upcoming"), QStringLiteral("/upcoming")},
        {QStringLiteral("assigned"), QStringLiteral("/assigned")},
        {QStringLiteral("archive"), QStringLiteral("/archive")},
        {QStringLiteral("confirm"), QStringLiteral("/today")},
        {QStringLiteral("quick-add"), QStringLiteral("/today")},
        {QStringLiteral("browse"), QStringLiteral("/browse")},
        {QStringLiteral("mentions"), QStringLiteral("/mentions")},
        {QStringLiteral("search"), QStringLiteral("/search")},
        {QStringLiteral("filters"), QStringLiteral("/filters")},
        {QStringLiteral("reports"), QStringLiteral("/reports")},
        {QStringLiteral("settings"), QStringLiteral("/settings")},
    };
    if (const auto found = plain.constFind(first); found != plain.cend())
        return *found;
    // Any other "auth" link matches none of the tests below either and reaches the final "/today".
    if (first == QStringLiteral("auth") && hasSecond) {
        if (elements.at(1) == QStringLiteral("confirm"))
            return QStringLiteral("/today");
        if (elements.at(1) == QStringLiteral("reset"))
            return resetDeepLinkPath(uri);
    }
    if (first == QStringLiteral("join"))
        return QStringLiteral("/join?code=") + encodeUriComponent(queryValue(uri, QStringLiteral("code")));
    if (first == QStringLiteral("task") || first == QStringLiteral("t"))
        return idLocation(elements, QStringLiteral("/task/"));
    if (first == QStringLiteral("p"))
        return idLocation(elements, QStringLiteral("/projects/"));
    for (const char* collection : {"projects", "habits", "labels"}) {
        const QString name = QString::fromLatin1(collection);
        // "projects" alone opens "/projects", "projects/42" opens "/projects/42", and an id that
        // is refused gives "/today", not the list.
        if (first == name)
            return hasSecond ? idLocation(elements, QLatin1Char('/') + name + QLatin1Char('/')) : QLatin1Char('/') + name;
    }
    return QStringLiteral("/today");
}

std::optional<QString> webAddressPath(const QUrl& uri)
{
    const QStringList segments = decodedPathSegments(uri);
    if (segments.size() < 2)
        return std::nullopt;
    if (segments.first() == QStringLiteral("t"))
        return idLocation(segments, QStringLiteral("/task/"));
    if (segments.first() == QStringLiteral("p"))
        return idLocation(segments, QStringLiteral("/projects/"));
    return std::nullopt;
}

} // namespace korvane

/*
 * Builds, trims and checks location strings, chiefly for the detour through sign-in:
 * authRedirectPath packs a location into the "next" query value, and validatedNextPath unpacks it
 * again and decides whether it may be followed. The functions keep no state, and a refused value
 * comes back as nullopt or false.
 */
#include "features/navigation/domain/location_paths.h"

#include <QUrlQuery>

namespace korvane {

namespace {

constexpr int kMaxIdLength = 64;

} // namespace

QString encodeUriComponent(const QString& text)
{
    // QUrl already leaves letters, digits and "-._~" alone; the second argument adds the remaining
    // characters that encodeURIComponent spares.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

QString authRedirectPath(const QString& path)
{
    return QStringLiteral("/auth/login?next=") + encodeUriComponent(path.isEmpty() ? QStringLiteral("/today") : path);
}

QString relativeLocation(const QUrl& uri)
{
    QString path = uri.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/today");
    if (uri.hasQuery())
        path += QLatin1Char('?') + uri.query(QUrl::FullyEncoded);
    return path;
}

QString resumableLocation(const QUrl& uri)
{
    QString location = relativeLocation(uri);
    if (uri.path(QUrl::FullyEncoded) == QLatin1String("/join") && uri.hasFragment())
        location += QLatin1Char('#') + uri.fragment(QUrl::FullyEncoded);
    return location;
}

std::optional<QString> validatedNextPath(const QUrl& uri)
{
    const QUrlQuery query(uri);
    if (!query.hasQueryItem(QStringLiteral("next")))
        return std::nullopt;
    const QString next = query.queryItemValue(QStringLiteral("next"), QUrl::FullyDecoded);
    if (next.isEmpty())
        return std::nullopt;
    const QUrl parsed(next, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.scheme().isEmpty() || !parsed.authority().isEmpty())
        return std::nullopt;
    if (!next.startsWith(QLatin1Char('/')) || next.startsWith(QStringLiteral("//")))
        return std::nullopt;
    // These are prefix tests, so "/authors" is refused too. A signed-in user sent to an "/auth"
    // page would just be redirected again.
    if (next.startsWith(QStringLiteral("/auth")) || next.startsWith(QStringLiteral("/guest")))
        return std::nullopt;
    return next;
}

bool isRouteIdSegment(const QString& segment)
{
    if (segment.isEmpty() || segment.size() > kMaxIdLength)
        return false;
    // Explicit ASCII ranges refuse letters and digits of other scripts, which
    // QChar::isLetterOrNumber would accept.
    for (const QChar c : segment) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace korvane

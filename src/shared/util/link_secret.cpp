/*
 * Builds join and guest links that carry the token in the fragment, which browsers do not send to
 * the server, and reads the invite token back. The builders append the token without escaping it,
 * so it has to arrive ready for a URL.
 */
#include "shared/util/link_secret.h"

#include <QStringList>

namespace korvane {

namespace {

QString withoutTrailingSlash(QString base)
{
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

std::optional<QString> secretFromFragment(const QUrl& url)
{
    // Kept encoded until after the split, so that an escaped "&" inside a token is not taken for a
    // separator.
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    if (fragment.isEmpty())
        return std::nullopt;
    for (const QString& part : fragment.split(QLatin1Char('&'))) {
        const qsizetype sign = part.indexOf(QLatin1Char('='));
        if (sign <= 0 || part.left(sign) != QLatin1String("invite"))
            continue;
        // "+" stays a "+": only percent-escapes are decoded.
        const QString token = QUrl::fromPercentEncoding(part.mid(sign + 1).toUtf8()).trimmed();
        // A blank token does not end the search: "invite=&invite=abc" gives "abc".
        if (!token.isEmpty())
            return token;
    }
    return std::nullopt;
}

std::optional<QString> readLinkSecret(const QUrl& url)
{
    return secretFromFragment(url);
}

QString inviteLinkUrl(const QString& baseAddress, const QString& token)
{
    return withoutTrailingSlash(baseAddress) + QStringLiteral("/join#invite=") + token;
}

QString guestLinkUrl(const QString& baseAddress, const QString& token)
{
    return withoutTrailingSlash(baseAddress) + QStringLiteral("/guest#share=") + token;
}

} // namespace korvane

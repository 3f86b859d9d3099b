/*
 * Decides whether a requested address may be used as a redirect, and picks a replacement when it
 * may not; resolve relies on isAllowed for the decision.
 */
#include "local_backend/redirect_policy.h"

#include <QUrl>

namespace korvane {

namespace {

bool hasControlCharacters(const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

bool RedirectPolicy::isAllowed(const QString& requested) const
{
    if (requested.isEmpty() || hasControlCharacters(requested))
        return false;
    const QUrl url(requested, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("korvane"))
        return true;
    if (m_siteUrl.isEmpty())
        return false;
    const QUrl site(m_siteUrl);
    // The closing slash makes the prefix end at a path segment: a site at "/app" admits "/app/x"
    // but not "/application".
    const QString base = site.path().endsWith(u'/') ? site.path() : site.path() + u'/';
    return url.scheme() == site.scheme() && url.host() == site.host() && url.port() == site.port()
        && url.userInfo().isEmpty() && (url.path() == site.path() || url.path().startsWith(base));
}

QString RedirectPolicy::resolve(const QString& requested, const QString& fallback) const
{
    if (isAllowed(requested))
        return QUrl(requested, QUrl::StrictMode).toString(QUrl::FullyEncoded);
    // Something was asked for and refused; an empty request falls through to the fallback.
    if (!requested.isEmpty() && !m_siteUrl.isEmpty())
        return m_siteUrl;
    return fallback;
}

} // namespace korvane

#pragma once

#include <QString>

namespace korvane {

// Where a mail link may send the browser: the app's own "korvane://" pages and the
// configured site address. Anything else (another site, text with control
// characters) goes to the site address instead, so a link can never be turned
// into an open redirect or a forged header.
class RedirectPolicy
{
public:
    explicit RedirectPolicy(QString siteUrl) : m_siteUrl(std::move(siteUrl)) { }

    // `requested` (percent-encoded) when allowed; else the site address, or `fallback`
    // when none is configured or nothing was requested.
    QString resolve(const QString& requested, const QString& fallback) const;
    bool isAllowed(const QString& requested) const;

private:
    QString m_siteUrl;
};

} // namespace korvane

/*
 * Checks an avatar URL's form, then its scheme, then its host, and refuses at the first check that
 * fails.
 */
#include "features/tasks/domain/avatar_source_policy.h"

#include "shared/backend/backend_config.h"

namespace korvane {

bool AvatarSourcePolicy::allows(const QUrl& url) const
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(host)))
        return false;
    for (const QString& allowed : m_allowedHosts) {
        const QString name = allowed.toLower();
        // The added dot keeps the match on a label boundary: "example.com" admits
        // "cdn.example.com" but not "badexample.com".
        if (host == name || host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

} // namespace korvane

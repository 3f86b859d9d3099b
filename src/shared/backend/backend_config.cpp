/*
 * Takes the backend address and key from the environment or the build defaults, and derives the
 * session's storage key from the address. Either source of the address passes the same check, so a
 * bad build default throws just like a bad variable.
 */
#include "shared/backend/backend_config.h"

#include "backend_build_settings.h"

#include <QHostAddress>

#include <stdexcept>

namespace korvane {

namespace {

// A variable set to an empty string counts as unset.
QString environmentOr(const char* name, const char* fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl BackendConfig::checkedBaseUrl(const QString& address)
{
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw std::invalid_argument("the backend address is not a valid URL");
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        throw std::invalid_argument("the backend address must use https (http only for loopback hosts)");
    QString path = url.path();
    // "/api//" becomes "/api", and a lone "/" becomes an empty path.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

BackendConfig BackendConfig::fromBuildAndEnvironment()
{
    BackendConfig config;
    config.baseUrl = checkedBaseUrl(environmentOr("KORVANE_BACKEND_URL", KORVANE_DEFAULT_BACKEND_URL));
    config.publicKey = environmentOr("KORVANE_BACKEND_KEY", KORVANE_DEFAULT_BACKEND_KEY);
    return config;
}

QString BackendConfig::sessionStorageKey() const
{
    const QString label = baseUrl.host().section(QLatin1Char('.'), 0, 0);
    return QStringLiteral("sb-") + label + QStringLiteral("-auth-token");
}

} // namespace korvane

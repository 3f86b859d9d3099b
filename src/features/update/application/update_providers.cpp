/*
 * Supplies the update feature's shared objects and the values they are built from. The repository
 * gets the manifest address and the compiled-in version; the pending update and the check notifier
 * both read that one repository provider and receive a plain reference to the repository, not a
 * share in its ownership.
 */
#include "features/update/application/update_providers.h"

#include "features/update/application/pending_update.h"
#include "features/update/application/update_check_notifier.h"
#include "features/update/application/update_repository.h"
#include "features/update/domain/installer_file.h"

#include <QCoreApplication>

#ifndef KORVANE_DEFAULT_UPDATE_URL
#define KORVANE_DEFAULT_UPDATE_URL "https://updates.korvane.app"
#endif

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "0.0.0"
#endif

namespace korvane {

QString korvaneVersion()
{
    return QStringLiteral(KORVANE_VERSION);
}

QString appVersionText()
{
    const QString version = korvaneVersion();
    const QString build = qEnvironmentVariable("KORVANE_BUILD_NUMBER");
    // Version "2.1.0" with build number "45" gives "2.1.0+45"; the repository compares releases
    // with the version alone.
    return build.isEmpty() ? version : version + QLatin1Char('+') + build;
}

QUrl updateManifestUrl()
{
    // The default applies only while the variable is unset. A blank value leaves an address
    // without a host, which the repository refuses to fetch.
    QString base = qEnvironmentVariable("KORVANE_UPDATE_URL", QStringLiteral(KORVANE_DEFAULT_UPDATE_URL)).trimmed();
    // Drops all trailing slashes so that the join adds exactly one: "base//" ends up as
    // "base/manifest-linux.json" on Linux.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + platformManifestName());
}

const Provider<std::shared_ptr<UpdateRepository>> updateRepositoryProvider{
    "updateRepositoryProvider", [](ProviderScope&) {
        return std::make_shared<UpdateRepository>(updateManifestUrl(), korvaneVersion());
    }};

const Provider<std::shared_ptr<PendingUpdate>> pendingUpdateProvider{
    "pendingUpdateProvider",
    [](ProviderScope& scope) { return std::make_shared<PendingUpdate>(*scope.read(updateRepositoryProvider)); }};

const Provider<std::shared_ptr<UpdateCheckNotifier>> updateCheckNotifierProvider{
    "updateCheckNotifierProvider",
    [](ProviderScope& scope) { return std::make_shared<UpdateCheckNotifier>(*scope.read(updateRepositoryProvider)); }};

const Provider<QString> appVersionProvider{"appVersionProvider", [](ProviderScope&) { return appVersionText(); }};

} // namespace korvane

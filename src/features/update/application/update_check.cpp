/*
 * Fetches the update manifest and turns it into a check result: a newer release, up to date, or an
 * error message. The manual check does the work, and the start-up check awaits it and ignores the
 * outcome.
 */
#include "features/update/application/update_check.h"

#include "features/update/application/install_permission.h"
#include "features/update/application/update_repository.h"
#include "features/update/domain/version_order.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvane {

namespace {

// A key set to null counts as missing, just like an absent one; an empty string does not.
bool lacks(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isUndefined() || value.isNull();
}

UpdateCheckResult resultFor(const QByteArray& body, const QString& installedVersion)
{
    // A body of whitespace alone is treated as empty, before the parser could report it as broken
    // JSON.
    if (body.trimmed().isEmpty())
        return UpdateCheckResult::error(UpdateCheckResult::kEmptyManifest);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Valid JSON that is not an object, such as an array, is rejected too. The exception is left
    // to the caller, which turns it into a failure message.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw ManifestFormatError("ответ сервера не является объектом JSON");
    const QJsonObject object = document.object();
    if (lacks(object, "version") || lacks(object, "url"))
        return UpdateCheckResult::error(UpdateCheckResult::kMalformedManifest);
    AppRelease release = AppRelease::fromJson(object);
    // Only a strictly newer version is offered; an equal or older one reads as up to date.
    if (isNewerVersion(release.version, installedVersion))
        return {UpdateCheckStatus::Available, installedVersion, std::move(release), std::nullopt};
    return {UpdateCheckStatus::UpToDate, installedVersion, std::nullopt, std::nullopt};
}

} // namespace

QCoro::Task<UpdateCheckResult> checkForUpdatesManually(UpdateRepository& repository)
{
    // Read before the request: the repository may go with its window while it waits.
    const QString installedVersion = repository.installedVersion();
    try {
        const QByteArray body = co_await repository.fetchManifest();
        co_return resultFor(body, installedVersion);
    } catch (const UpdateFetchError& error) {
        co_return UpdateCheckResult::error(UpdateCheckResult::kFailedPrefix + error.text());
    } catch (const std::exception& error) {
        co_return UpdateCheckResult::error(UpdateCheckResult::kFailedPrefix + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> checkForUpdates(UpdateRepository& repository)
{
    co_await checkForUpdatesManually(repository);
}

void cleanupCompletedUpdate(const QString& runningVersion)
{
    // The desktop's cachedApk() returns none, so nothing is cleared there.
    if (InstallPermission::cachedApk(runningVersion))
        InstallPermission::clearCache();
}

} // namespace korvane

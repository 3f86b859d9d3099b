/*
 * Turns the manifest's JSON object into an AppRelease. Version and url are mandatory text and
 * notes may be absent, while an unusable sha256 or size is simply left unset for the download code
 * to handle.
 */
#include "features/update/domain/app_release.h"

#include <QJsonValue>

#include <cmath>

namespace korvane {

namespace {

QString requiredText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw ManifestFormatError(std::string("the manifest's \"") + key + "\" is missing or not text");
    return value.toString();
}

std::optional<qint64> positiveInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects 0, negatives, fractions such as 1.5 and values over the bound. The bound lies below
    // 2^53, so each accepted double converts to an integer exactly.
    if (number < 1 || std::floor(number) != number || number > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

AppRelease AppRelease::fromJson(const QJsonObject& object)
{
    AppRelease release;
    release.version = requiredText(object, "version");
    release.url = requiredText(object, "url");
    const QJsonValue notes = object.value(QLatin1String("notes"));
    if (notes.isString())
        release.notes = notes.toString();
    else if (!notes.isNull() && !notes.isUndefined())
        throw ManifestFormatError("the manifest's \"notes\" is not text");
    // Only the type is checked; the date is not stored in the release.
    const QJsonValue published = object.value(QLatin1String("pub_date"));
    if (!published.isString() && !published.isNull() && !published.isUndefined())
        throw ManifestFormatError("the manifest's \"pub_date\" is not text");
    const QJsonValue digest = object.value(QLatin1String("sha256"));
    // A digest that is blank or not text raises no error here, but verifyDownloaded() later
    // refuses the installer for lack of one.
    if (digest.isString()) {
        const QString normalized = digest.toString().trimmed().toLower();
        if (!normalized.isEmpty())
            release.sha256 = normalized;
    }
    release.size = positiveInteger(object.value(QLatin1String("size")));
    return release;
}

} // namespace korvane

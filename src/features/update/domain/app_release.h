#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace korvane {

// A manifest that does not describe a release (wrong types, missing keys).
class ManifestFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One release as the update server's manifest describes it.
struct AppRelease
{
    QString version;
    QString notes;
    QString url;
    std::optional<QString> sha256; // lower-case hex
    std::optional<qint64> size;    // bytes, at least 1

    // Throws ManifestFormatError for a missing or wrongly typed "version" or "url",
    // or a "pub_date" that is present but not text.
    static AppRelease fromJson(const QJsonObject& object);

    bool operator==(const AppRelease&) const = default;
};

} // namespace korvane

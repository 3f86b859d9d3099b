#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// The auth service's user record, as far as Korvane reads it. `raw` keeps the
// whole record so a stored session round-trips unchanged.
struct BackendUser
{
    QString id;
    std::optional<QString> email;
    std::optional<QString> createdAt;
    // Absent when the record has no "identities" key; an empty list on a sign-up
    // for an address that is already registered.
    std::optional<QJsonArray> identities;
    QJsonObject raw;

    static BackendUser fromJson(const QJsonObject& object);
    QJsonObject toJson() const { return raw; }
};

} // namespace korvane

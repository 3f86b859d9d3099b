#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvane {

// What the sync service needs to let a client in.
struct SyncCredentials
{
    QUrl endpoint;
    QString token;
    QString userId;
    std::optional<QDateTime> expiresAt;

    bool operator==(const SyncCredentials&) const = default;
};

} // namespace korvane
